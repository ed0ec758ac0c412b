// The base of the plug-in handlers: the plug-in versions and the choice of the copy to load.
//
// Two copies of the plug-in may exist: the system copy ("/Library/Printers/NORVO/QELSupport/VEKP.plugin"
// under the system root) and the copy inside this framework's resources. The system copy is used when its
// version is at least the lowest accepted ("3.14") and at least the framework copy's; otherwise the
// framework copy when it is at least "3.14"; otherwise none.
#pragma once

#include <reachwell/Forward.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBVEKHandler {
public:
    static constexpr std::string_view minimumPluginVersion = "3.14";
    static constexpr std::string_view systemPluginPath = "/Library/Printers/NORVO/QELSupport/VEKP.plugin";

    virtual ~QBVEKHandler() = default;

    // "CFBundleVersion" of the plug-in folder's Info.plist; nil when it cannot be read.
    static std::optional<std::string> bundleVersionFromPluginInfoPlist(const std::filesystem::path& pluginPath);
    // Whether `version` is at or above `comparison`, piece by piece as numbers ("3.14" > "3.2"); a missing
    // version is never at or above another.
    static bool isAboveVersion(const std::optional<std::string>& version, std::string_view comparison);
    // The copy to load, given the framework copy's path; nil when neither copy is usable.
    static std::optional<std::filesystem::path> vekPath(const std::filesystem::path& frameworkCopy);

    // The copy this handler loaded; empty when none was usable.
    const std::string& pluginPath() const { return m_pluginPath; }

protected:
    // Chooses the copy, loads it and asks its instance for the interface; nullptr when a step fails.
    void* loadInterface(const std::filesystem::path& frameworkCopy, std::string_view interfaceID);

    std::shared_ptr<QBVEKPluginLoader> m_pluginLoader;
    std::string m_pluginPath;
};
