// The usage log the rest of the launcher calls: counting, the installed-type flags, and writing the summary
// for the maker's usage collector and the data file.
//
// Every count and flag operation first reloads the data file of the printer that is current now, so after
// a model switch the counters go on from that printer's own file. Main thread only.
#pragma once

#include <booklamp/CAppletDataManager.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CAppletLogManager {
public:
    static std::shared_ptr<CAppletLogManager> sharedManager();

    CAppletLogManager();

    void countupLogKey(std::string_view key);
    void setManualExistKeys();
    void writeLogInformation();
    // What a launch and a model switch record: the installed types, then one more "OtherLaunchCount",
    // each step written at once.
    void countupLaunch();
    // "<summary folder>/<device>/<B>.xml"; nullopt when the device ID or the bundle identifier is empty.
    static std::optional<std::string> ALM_AppletLogPath(const std::optional<std::string>& deviceID);
    bool ALM_WriteAppletLog();

    CAppletDataManager& mAppletDataManager() { return *m_dataManager; }

private:
    std::unique_ptr<CAppletDataManager> m_dataManager;
};
