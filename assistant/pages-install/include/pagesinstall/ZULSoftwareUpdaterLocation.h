// Where the maker's separate updater application lives and whether it is installed: the application's
// software information unless a test gives another.
#pragma once

#include <memory>
#include <optional>
#include <string>

class ZULSoftwareInfoManager;

class ZULSoftwareUpdaterLocation {
public:
    // nullptr returns to the application's own software information.
    static void setSoftwareInfoManager(std::shared_ptr<ZULSoftwareInfoManager> manager);
    static std::optional<std::string> softwareUpdaterPath();
    // A file exists at the path (under the system root).
    static bool isInstalled();
};
