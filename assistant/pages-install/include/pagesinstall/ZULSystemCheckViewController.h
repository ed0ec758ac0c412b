// Page 4: a short progress while the page works out whether the model is invited to the data-collection
// programme, and, when the page is left, whether this computer was set up for the model before.
//
// A model with a data-collection product group (1 to 7) asks the data-collection client and waits for
// its completion, whatever the bar does; any other model moves on when a one-second bar is full. Answers
// that come after the page was left are ignored.
#pragma once

#include <torvane/ZULSingleProgressViewController.h>

#include <filesystem>
#include <functional>
#include <string>

class ZULModelINIManager;

// How the system check counts the print queues of a device ID: the object the caller put in the sequencer's
// services (ZULServices), else the scheduler's queues through the printer-access framework. Main thread.
class ZULPrintQueues {
public:
    virtual ~ZULPrintQueues() = default;
    virtual std::size_t countWithDeviceID(const std::string& deviceID) = 0;
};

class ZULSystemCheckViewController : public ZULSingleProgressViewController {
public:
    static constexpr unsigned sequenceNumber = 4;
    static constexpr const char* pagewickApplication = "/Applications/Norvo Software/Pagewick.app";
    static constexpr const char* pagewickTwainFormat = "/Library/Image Capture/TWAIN Data Sources/%@.ds";
    static constexpr const char* pagewick2Framework
        = "/Library/Image Capture/Support/NORVO/Pagewick 2/Core/Pagewick2.framework";
    static constexpr const char* pagewick2Models = "/Library/Image Capture/Support/NORVO/Pagewick 2/Models/";
    static constexpr const char* snapwellApplication = "/Applications/Norvo Software/Snapwell.app";
    static constexpr const char* makerPrefix = "NORVO ";

    void initializeViewController() override;
    bool canGoPrevious() override { return false; }
    bool canGoNext() override { return false; }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 5; }
    void loadViewDidCall() override;
    void willGoNext() override;
    void didIndicatorMaxValue(QBProgressIndicator& indicator) override;

    bool isTimeout() const { return m_isTimeout; }

    // Whether this computer was set up for the model before (printer queues, or the scanner software).
    static bool isReSetting(const ZULModelINIManager& model);
    static bool isInstalledScannerDriver(const std::string& driverName);
    static bool isInstalledScannerDriver2(const std::string& driverName);
    static bool isInstalledScanningApplications();

private:
    bool m_isTimeout = false;
    bool m_waitsForInvite = false;
};
