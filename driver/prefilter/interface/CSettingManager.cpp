// The print settings of a prefilter job.
#include "interface/CSettingManager.h"

#include "interface/CConvertManager.h"

// Fills the settings from the caller's dictionary or, when that is null, runs the convert manager
// to produce them; either way, later reads go through the same m_settings.
DriverStatus CSettingManager::OnInitialize(CPreFilterDataManager* dataManager, void const* printSettings)
{
    m_dataManager = dataManager;
    if (!printSettings)
        return InitializePrintSetting();
    m_settings.Attach(printSettings, 1);
    return kDriverNoErr;
}

DriverStatus CSettingManager::InitializePrintSetting()
{
    // The convert manager lives only for this call, so its result has to be moved into m_settings
    // before returning.
    CConvertManager convert;
    DriverStatus status = convert.OnInitialize(m_dataManager);
    if (status == kDriverNoErr)
        status = convert.OnConvertData();
    if (status == kDriverNoErr)
        status = convert.GetConvertData(&m_settings);
    return status;
}
