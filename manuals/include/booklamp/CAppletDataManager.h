// The usage counters of the current printer and its data file.
//
// The counters live in one dictionary guarded by a recursive mutex; each operation holds it for its whole
// run, the file write included. The data file is "<data folder>/<B>/<B>.<device>.plist" (B the bundle
// identifier), in a folder made for the user only; a device ID is escaped before it becomes part of a
// file name (see pathComponentOfDeviceID).
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CAppletDataManager {
public:
    static constexpr std::string_view summaryVersion = "1.0.0.1";

    CAppletDataManager();

    void loadAppletData();
    void setObject(const platform::Value& value, std::string_view key);
    void setNumberForKey(std::string_view key, const platform::Value& number);
    void countupForKey(std::string_view key);
    // {"LogData", "Version", "LaunchCount"}, or an empty dictionary without "OtherLaunchCount".
    platform::Value createAppletData();
    bool writeAppletData();
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    // A copy of the counters (tests and the windows' diagnostics).
    platform::Value appletDataInfo();

    std::optional<std::string> ALDM_LogPath() const;
    static platform::Value ALDM_TMPFileAttributes();
    std::string ALDM_AppletLogDataString();
    static std::string ALDM_LogDataFromDictionary(const platform::Value& dictionary);
    static std::span<const std::string_view> ALDM_AppletLogKeyList();
    static std::string ALDM_StringValueFromNumber(const platform::Value& number);
    static std::uint32_t ALDM_CountupNumber(const platform::Value& value, std::uint32_t count);

    // A device ID as one file-name part: letters, digits, " ", "-", "_", "." and "+" stay, every other
    // byte (and a leading ".") becomes "%XX"; nullopt for an empty or overlong ID.
    static std::optional<std::string> pathComponentOfDeviceID(std::string_view deviceID);
    // Whether `name` can stand as one file-name part as it is: not empty, no "/", not "." or "..".
    static bool isPlainName(std::string_view name);
    // Whether `folder` is a real folder (no symbolic link) of this user, closed to everybody else; an
    // existing one of ours that others may enter is closed first.
    static bool isPrivateFolder(const std::string& folder);

private:
    std::recursive_mutex m_mutex;
    platform::Value m_appletDataInfo;
};
