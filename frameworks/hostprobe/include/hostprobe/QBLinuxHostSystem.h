// Hostprobe's answers from this Linux machine.
//
// OS version: Linux has no such version, so the version compared against is the platform's compatibility
// setting (<platform/core/CompatibilityVersion.h>): the environment variable SUITE_COMPAT_OS_VERSION, else
// defaultCompatibilityOSVersion; a test that changes it tells QBHostSystem::settingsChanged(). Locale: LC_ALL, LC_MESSAGES, LANG in that order; preferred languages from
// LANGUAGE, else the locale's. Console user: the active session of seat0 (sd-login), else the first live
// local login in utmp. Network: getifaddrs, one entry per interface.
#pragma once

#include <hostprobe/QBHostSystem.h>

#include <platform/core/CompatibilityVersion.h>

#include <string_view>

class QBLinuxHostSystem : public QBHostSystem {
public:
    static constexpr const char* compatibilityOSVersionVariable = platform::compatibilityOSVersionVariable;
    static constexpr const char* defaultCompatibilityOSVersion = platform::defaultCompatibilityOSVersion;

    static std::string compatibilityOSVersion();

    std::optional<std::string> productVersion() override;
    std::optional<std::string> currentLocaleIdentifier() override;
    std::vector<std::string> preferredLanguages() override;
    std::vector<std::string> availableLocaleIdentifiers() override;
    std::optional<std::string> consoleUserName() override;
    std::optional<QBFileSystemStatistics> fileSystemStatistics(const std::filesystem::path& path) override;
    QBRunningApplication currentApplication() override;
    std::vector<QBRunningApplication> runningApplications() override;
    std::vector<QBNetworkService> networkServices() override;

    // The console user as utmp (or a file of the same records) tells it: the first user process on a local
    // line (a display ":N", "console" or "ttyN") that still runs. A cut-off last record is ignored.
    static std::optional<std::string> consoleUserFromUtmp(const std::filesystem::path& utmpFile);
    static std::optional<std::string> consoleUserFromUtmpRecords(std::string_view records);
    // The identifiers of a locale list such as /usr/share/i18n/SUPPORTED: the first word of each line
    // that is not a comment.
    static std::vector<std::string> localeIdentifiersFromList(std::string_view list);
    // The identifier in the Info.plist of the bundle around an executable ".../Contents/MacOS/<name>".
    static std::optional<std::string> bundleIdentifierOfExecutable(const std::filesystem::path& executable);
};
