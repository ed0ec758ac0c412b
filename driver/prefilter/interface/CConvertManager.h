// The prefilter's exchange with the convert manager when its caller gave no print settings: initialise,
// convert, fetch the settings, terminate.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <memory>

class CCFDictionary;
class CConvertManagerFramework;
class CPreFilterDataManager;

class CConvertManager {
public:
    static constexpr unsigned kInitialize = 1001;
    static constexpr unsigned kConvertData = 3001;
    static constexpr unsigned kGetFilterParameter = 3100;
    static constexpr unsigned kTerminate = 2000;

    CConvertManager();
    virtual ~CConvertManager();

    DriverStatus OnInitialize(CPreFilterDataManager* dataManager);
    DriverStatus InitializeConvertManager();
    DriverStatus OnConvertData();
    // The returned dictionary, held with a reference of the caller's wrapper.
    DriverStatus GetConvertData(CCFDictionary* dictionary);
    void CleanupClass();

private:
    CPreFilterDataManager* m_dataManager = nullptr;
    std::unique_ptr<CConvertManagerFramework> m_framework;
};
