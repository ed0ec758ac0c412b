// A software description: the property list a software record points to, with its install rules.
//
// An unloadable description has no dictionary; every key then reads as absent and the checks give their
// answers for absent keys.
#pragma once

#include <updraft/QBCenUpdateModel.h>

#include <platform/core/URL.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBCenSoftwareInfo {
public:
    static constexpr std::size_t maxDocumentSize = 8u << 20;

    // Loads the property list at a file or http(s) URL (fetched synchronously).
    explicit QBCenSoftwareInfo(const platform::URL& url);
    explicit QBCenSoftwareInfo(platform::Value dictionary);

    // The description behind a record's URL; nothing without record or URL.
    static std::shared_ptr<QBCenSoftwareInfo> fromRecord(const std::shared_ptr<QBCenUpdateModel>& record);
    // The dictionary of a property list at a URL; a null Value when it cannot be loaded.
    static platform::Value loadDictionary(const platform::URL& url);

    const platform::Value& dictionary() const { return m_dictionary; }

    // A number stays a number, a text becomes its integer value, anything else is absent.
    std::optional<std::int64_t> numberValueForKey(std::string_view key) const;

    std::optional<std::string> applicationName() const;
    std::optional<std::string> applicationNameWithoutExtension() const;
    platform::Value displayName() const;
    std::optional<std::string> installFolderPath() const;
    // Folder and application name joined; absent when either is.
    std::optional<std::string> installFilePath() const;
    unsigned long silentInstall() const;
    unsigned long presetSetting() const;
    bool installUpdateOnly() const;
    bool showInstallFolder() const;
    platform::Value supportOS() const;
    std::optional<std::string> minimumOS() const;
    std::optional<std::string> maximumOS() const;
    platform::Value downlaodAreaControlInfo() const;
    platform::Value applicationDescription() const;
    platform::Value installBundles() const;

    std::string preferredDisplayName() const;
    std::string preferredApplicationDescription() const;

    bool checkSupportOSVersion() const;
    bool checkSoftwareVersionWithServerVersion(std::string_view serverVersion) const;
    bool checkUpdateOnly() const;
    bool checkPresetSetting() const;
    bool checkDownloadAreaRestriction() const;

    std::string description() const { return m_dictionary.describe(); }

private:
    std::optional<std::string> text(std::string_view key) const;
    // The short version of the bundle at a system path; nothing when it cannot be opened or has none.
    static std::optional<std::string> installedShortVersion(std::string_view systemPath);
    static bool existsAt(std::string_view systemPath);

    platform::Value m_dictionary;
};
