// Scanner pairing for models whose scanning applications must know the scanner: the pairing page finds
// the scanner and pairs it with the document scanner's application (and, for photo scanners, then with the
// photo scanner's), the test-scan page waits for the application to report a finished scan, and two
// pages offer a retry after an error or a time-out.
#pragma once

#include <finish/ZULFinishRetryViewController.h>
#include <finish/ZULScanPairingController.h>

#include <connect/ZULPanelGuidePages.h>

#include <torvane/ZULMultiPageWebViewController.h>
#include <finish/ZULFinishWorkingPage.h>
#include <torvane/ZULSingleProgressViewController.h>
#include <torvane/ZULSingleWebViewController.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>

#include <functional>
#include <memory>

// The three DidRecieve methods take the exit statuses of the matching ZULScanPairingController
// commands: callCheckPairing, callResetPrefDev and callAdd. Destinations are numbered as in that
// class, 0 for the document scanner's application and 1 for the photo scanner's.
class ZULTrindlePairingViewController : public ZULFinishWorkingPage {
public:
    static constexpr unsigned pageSequence = 61;
    static constexpr unsigned searchSeconds = 60;
    // ToolMissing has the value of ZULScanPairingController::toolNotFound, so a status reported
    // for an application that is not installed can be compared with this enum directly. The two
    // numbers have to change together.
    enum Outcome { Paired = 0, NotPaired = 1, PairedOverUSB = 2, PairedElsewhere = 3, Error = 4, MultiNIC = 5, ToolMissing = 99 };

    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    void willGoNext() override;
    unsigned nextSequence() override;
    void didIndicatorMaxValue(QBProgressIndicator&) override;

    void findScanner(std::function<void(std::shared_ptr<ZULPrinter>)> found);
    void pairingToDestination(int destination);
    void checkPairingDidRecieve(int status);
    void resetPrefDevDidRecieve(int status);
    void addDidRecieve(int status);
    void resolvePairing(int outcome);
    void finishPairing();

    bool isErrorMode() const { return m_isErrorMode; }
    bool isSkipPairingMode() const { return m_isSkipPairingMode; }
    const std::shared_ptr<ZULPrinter>& scanner() const { return m_scanner; }

private:
    void add();

    bool m_isErrorMode = false;
    bool m_isSkipPairingMode = false;
    bool m_finishPairingToTallyscan = false;
    bool m_finished = false;
    std::shared_ptr<ZULPrinter> m_scanner;
    // Owns the running search without naming its type. A shared_ptr<void> remembers the deleter of
    // the object it was made from, so resetting it still destroys the search properly.
    std::shared_ptr<void> m_search;
    std::shared_ptr<ZULScanPairingController> m_pairing;
};

class ZULTrindleTestScanViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    static constexpr unsigned pageSequence = 62;
    static constexpr const char* scanningFinishedNotification = "QVS_ScanningFinished";

    ZULTrindleTestScanViewController()
        : ZULPanelGuidePage({ "pscan_exp_", -1, "FirstScan", false, false, true })
    {
    }
    ~ZULTrindleTestScanViewController() override;

    // Cancel mode turns whichever page is showing into the last one. canGoNext() asks this method,
    // so setting m_cancelMode also takes away Next, while canGoPrevious() depends on the page
    // position alone and is not affected.
    bool isLastPage() const override { return m_cancelMode || ZULPanelGuidePage::isLastPage(); }
    void updateControls(platform::ui::UIObject* sender) override;
    bool shouldGoCancel() override;
    void willGoNext() override;
    void willGoPrevious() override;
    bool canGoPrevious() override { return !isFirstPage(); }
    bool canGoNext() override { return !isLastPage(); }
    bool canSkip() override { return false; }
    bool canStashViewController() override { return false; }
    std::string cancelButtonTitle() override;
    unsigned nextSequence() override;

    void observeTallyscan();
    void startTimeoutTimer();
    void didScanningFinished();
    void timeout();
    void invalidateTimer();
    // The token itself is the record of whether the page observes the notification. Whoever
    // removes the observation must also empty m_observer, or this goes on answering true.
    bool isObserving() const { return m_observer.has_value(); }
    bool isTimeout() const { return m_isTimeout; }

private:
    void removeObservation();

    platform::TimerHandle m_timeoutTimer;
    bool m_timerStarted = false;
    bool m_isTimeout = false;
    bool m_cancelMode = false;
    std::optional<platform::ObserverToken> m_observer;
};

// The pairing error (63) and time-out (64) pages: Next retries from the pairing page, Cancel gives up.
class ZULTrindleRetryViewController : public ZULFinishRetryViewController {
public:
    // The literal 61 repeats ZULTrindlePairingViewController::pageSequence, the page a retry
    // starts from. Renumbering that page means changing this list too. The two classes below
    // differ in their own number, their HTML page and the section their title is read from.
    ZULTrindleRetryViewController(unsigned sequence, const char* htmlName, const char* titleSection)
        : ZULFinishRetryViewController({ sequence, htmlName, "TITLE", titleSection, "BTN_Retry", 61, 66, 61 })
    {
    }
};

class ZULTrindlePairingErrorViewController : public ZULTrindleRetryViewController {
public:
    ZULTrindlePairingErrorViewController() : ZULTrindleRetryViewController(63, "pairing_err.htm", "Pairing") { }
};

class ZULTrindleTimeoutErrorViewController : public ZULTrindleRetryViewController {
public:
    ZULTrindleTimeoutErrorViewController() : ZULTrindleRetryViewController(64, "pscan_out.htm", "FirstScan") { }
};
