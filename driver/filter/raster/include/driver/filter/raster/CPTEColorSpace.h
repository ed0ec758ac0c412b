// The output colour space of the job: every colour band is drawn into a bitmap of this space.
//
// Chosen once per job, each step replacing what the one before chose: device RGB; the hand-off space the
// job's options name; in emulation mode the target printer profile, otherwise the printer profile that
// the received PDF embeds as its first output intent.
#pragma once

#include <driver/utility/CCGColorSpace.h>

class CCFData;
class CCFString;
class CCGPDFDictionary;
class CCGPDFDocument;
class CColorSyncProfile;
class CPTEDataManager;

class CPTEColorSpace : public CCGColorSpace {
public:
    DriverStatus OnInitialize(CPTEDataManager* dataManager)
    {
        m_dataManager = dataManager;
        return kDriverNoErr;
    }
    // -50 in emulation mode without a usable target profile; an embedded profile that does not open
    // fails too. A PDF without an output intent keeps the hand-off or device RGB space.
    DriverStatus InitializeColorSpace(const CCGPDFDocument* spooled);

    DriverStatus InitializeColorSpaceFromHandOffColorSpace();
    DriverStatus InitializeColorSpaceFromTargetPrinterProfile();
    DriverStatus InitializeColorSpaceFromEmbedPrinterProfile(const CCGPDFDocument* spooled);
    DriverStatus GetPDFCatalog(const CCGPDFDocument* document, CCGPDFDictionary* catalog) const;
    // From memory from 10.6 on; before, through a temporary file in the print cache, deleted afterwards.
    DriverStatus GetEmbedPrinterProfile(const CCFData& data, CColorSyncProfile* profile) const;
    // "NVProfile_<queue>_<job>.icc" in the print cache folder.
    DriverStatus GetDestnationProfilePath(CCFString* path) const;

private:
    CPTEDataManager* m_dataManager = nullptr;
};
