// The sequence by which the job data asks the outside convert manager for the job's print settings,
// CUPS options and raster page header: initialise, convert, three requests, terminate.
//
// The binding and its message blocks belong to the convert-manager binding; the job data relies only on
// this sequence. The request getters hand out references the caller owns, null on any failure.
#pragma once

#include <driver/utility/DriverStatus.h>

class CCUPSPageHeader2;
class CPTEDataManager;
class CPTESpoolFileManager;
class CTivraConvertManagerFramework;

class CTivraConvertManagerSystem {
public:
    virtual ~CTivraConvertManagerSystem();
    virtual DriverStatus OnInitializeData(CPTEDataManager* dataManager, CPTESpoolFileManager* spoolFileManager);
    virtual DriverStatus OnConvertData();
    virtual void const* GetCUPSPrintingDataRef();
    virtual void const* GetCUPSOptionRef();
    virtual DriverStatus GetCUPSPageHeader2(CCUPSPageHeader2* header);

protected:
    virtual DriverStatus CreateConvertManagerFramework(CTivraConvertManagerFramework** framework);

    CTivraConvertManagerFramework* m_framework = nullptr;
    CPTEDataManager* m_dataManager = nullptr;
    CPTESpoolFileManager* m_spoolFileManager = nullptr;
};
