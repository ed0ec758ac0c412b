// Where the maker's separate updater application lives and whether it is installed: from the software
// information the caller put in the sequencer's services (ZULServices), else the application's own. Main
// thread only.
#pragma once

#include <optional>
#include <string>

class ZULSoftwareUpdaterLocation {
public:
    static std::optional<std::string> softwareUpdaterPath();
    // A file exists at the path (under the system root).
    static bool isInstalled();
};
