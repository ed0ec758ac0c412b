// The print settings of a prefilter job: the caller's dictionary, or the convert manager's answer when
// the caller gave none.
#pragma once

#include "interface/CSettingDictionary.h"

class CPreFilterDataManager;

class CSettingManager {
public:
    virtual ~CSettingManager() = default;

    // Adopts the dictionary with a retain of its own; without one, asks the convert manager.
    DriverStatus OnInitialize(CPreFilterDataManager* dataManager, void const* printSettings);
    DriverStatus InitializePrintSetting();
    DriverStatus GetData(const DictionaryKey& key, std::int32_t* value) const { return m_settings.GetData(key, value); }
    const CSettingDictionary& GetDictionary() const { return m_settings; }

private:
    CPreFilterDataManager* m_dataManager = nullptr;
    CSettingDictionary m_settings;
};
