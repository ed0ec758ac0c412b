// The state of one run of the assistant, read and written by the pages: how the printer is connected,
// which printer, the last network result, the user's choices and what was downloaded.
//
// Every field starts at NO, 0, nothing or empty. The printer record and the download list belong to the
// connection and installation pages, which fill them; the shell only keeps them. Main thread only.
#pragma once

#include <torvane/ZULNetworkAvailability.h>

#include <platform/core/URL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZULPrinter;
class ZULSoftwareUpdateModels;

class ZULSequenceCaches {
public:
    bool isNecessarySoftwareInstalled = false;
    unsigned connectionType = 0;
    std::shared_ptr<ZULPrinter> selectedPrinter;
    std::optional<ZULNetworkAvailability> currentNetworkAvailability;
    bool isManualWACMode = false;
    bool isAPConfigSecond = false;
    bool isSoftwareUpdaterEnabled = false;
    bool isAddSoftwareMode = false;
    bool isConjectureMode = false;
    std::vector<std::string> downloadPaths;
    std::shared_ptr<ZULSoftwareUpdateModels> downloadModels;
    std::optional<platform::URL> fwUpdaterURL;
    bool checkUpdatedSoftware = false;
    std::optional<platform::URL> tintflowBannerURL;
    bool isAirPrintQueue = false;
    bool isReSetting = false;
    bool isTargetTQ = false;
    bool isAcceptTQ = false;
    bool isAcceptGA = false;
    bool isWAC2Found = false;
};
