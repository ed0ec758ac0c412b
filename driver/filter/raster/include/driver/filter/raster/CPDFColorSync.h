// The job's colour-emulation switch and the two colour profiles the print settings name by path.
#pragma once

#include <driver/utility/DriverStatus.h>
#include <driver/utility/DriverTypes.h>

class CCFURL;
class CCGColorSpace;
class CPTEPrintSettings;

class CPDFColorSync {
public:
    virtual ~CPDFColorSync() = default;

    // Emulation is on exactly when "ColorEmulation" reads 1; a missing setting is returned as its code.
    DriverStatus OnInitialize(CPTEPrintSettings* settings);
    bool IsEmulationMode() const { return m_emulation; }
    // The profile at "ColorEmulationSrcProfilePath": the device whose colours a band is read as.
    DriverStatus GetEmulationModeColorSpace(CCGColorSpace* space) const;
    // The profile at "TargetPrinterDestProfilePath": the output space in emulation mode.
    DriverStatus GetTargetPrinterColorSpace(CCGColorSpace* space) const;
    // The setting's text as a file URL; -50 unless the setting is text and the file exists.
    DriverStatus GetFileRefFromPath(const DictionaryKey& key, CCFURL* url) const;
    DriverStatus GetColorSpaceFromProfile(const CCFURL& url, CCGColorSpace* space) const;

private:
    DriverStatus GetColorSpaceOfSetting(const DictionaryKey& key, CCGColorSpace* space) const;

    CPTEPrintSettings* m_settings = nullptr;
    bool m_emulation = false;
};
