// The print-queue page: makes sure the connected printer has a print queue before the paper, ink and
// test-print steps. It offers to create the maker's queue itself, asks whether to keep a driverless
// queue of the model when only such a queue exists, and falls back to the system's printer preferences.
// A computer without that preferences application gets no wait for it: the page shows its help on adding
// the printer, and Next goes on without a queue once the person has been told why there is none.
//
// Queue creation runs on the main thread: the printer search answers on the main run loop and the queue
// tool is quick against the local scheduler.
#pragma once

#include <finish/ZULAirPrintAlertSheetController.h>

#include <torvane/ZULSingleWebViewController.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ZULTaskController;

class ZULPrintCenterViewController : public ZULSingleWebViewController {
public:
    static constexpr const char* preferencePanePath = "/System/Library/PreferencePanes/PrintAndScan.prefPane";
    static constexpr const char* olderPreferencePanePath = "/System/Library/PreferencePanes/PrintAndFax.prefPane";
    static constexpr const char* preferencesIdentifier = "com.apple.systempreferences";

    ZULPrintCenterViewController() = default;
    ~ZULPrintCenterViewController() override;

    // Whether a CUPS queue of the model exists: its PPD names the model (scanner PPDs never count) and,
    // unless ignoreCondition is set, its driverless flag and its USB connection are the ones asked for.
    static bool isQueueExist(const std::string& deviceID, bool isAirPrint, bool isUSB, bool ignoreCondition);
    static bool isQueueExist(const std::string& deviceID) { return isQueueExist(deviceID, false, false, true); }
    static bool isQueueExist(const std::string& deviceID, bool isAirPrint, bool isUSB)
    {
        return isQueueExist(deviceID, isAirPrint, isUSB, false);
    }
    static bool isAirPrintQueueExist(const std::string& deviceID, bool isUSB) { return isQueueExist(deviceID, true, isUSB); }
    static bool isVendorQueueExist(const std::string& deviceID, bool isUSB) { return isQueueExist(deviceID, false, isUSB); }

    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    bool shouldGoNext() override;
    void willGoNext() override;
    bool canGoPrevious() override { return false; }
    bool canStashViewController() override;
    unsigned nextSequence() override;
    void loggingWithGoogleAnalytics() override;

    void showQueueCreationDialog();
    void openPrintAndFaxPane();
    // The printer preferences application the fallback opens, under the system root; none when this
    // computer has none.
    static std::optional<std::filesystem::path> printerPreferencesPath();
    bool hasNoPrinterPreferences() const { return m_noPrinterPreferences; }

    const std::shared_ptr<ZULAirPrintAlertSheetController>& sheet() const { return m_sheet; }

private:
    void loadHelpPage();

    std::shared_ptr<ZULTaskController> m_addPrinterTaskController;
    std::shared_ptr<ZULAirPrintAlertSheetController> m_sheet;
    bool m_skipChecked = false;
    bool m_skip = false;
    bool m_noPrinterPreferences = false;
};
