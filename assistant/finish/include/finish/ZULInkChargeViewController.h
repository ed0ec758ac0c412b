// The ink charge page: a bar that runs for the model's initial-charge time while the printer is asked for
// its status until it no longer reports a charging state; whichever ends first moves on to the test print.
//
// Each status round runs on a background queue (the reads block); the rounds follow each other after a
// pause on the clock, and stop when the page is left or goes, so a late round never acts on a later page.
#pragma once

#include <finish/ZULFinishDevices.h>

#include <torvane/ZULImageProgressViewController.h>

#include <platform/core/Clock.h>
#include <platform/core/Error.h>
#include <platform/core/RunLoop.h>

#include <memory>
#include <optional>

class ZULInkChargeViewController : public ZULImageProgressViewController {
public:
    static constexpr unsigned pageSequence = 59;
    static constexpr int maximumFailedRounds = 3;
    static constexpr platform::Clock::Duration pollPause = std::chrono::seconds(2);

    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    void willGoNext() override;
    void willGoPrevious() override;
    bool canGoPrevious() override { return false; }
    bool canGoNext() override { return false; }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 60; }

    void displayProgressUntilInitialFillingWasFinished();
    // One round: YES when every printer that answered has left the charging states 7, 8 and 17; NO with an
    // error of the OS-status domain (code -1) when none answered.
    static bool isInkChargeFinishedWithPrinterList(ZULFinishDevices& devices, const ZULFinishDevices::PrinterList& printers,
        std::optional<platform::Error>& error);
    void inkChargeDidFinish();

    bool isPolling() const { return m_polling; }
    // Rounds whose answer has reached the main loop.
    unsigned roundsAnswered() const { return m_roundsAnswered; }

private:
    void pollRound(ZULFinishDevices::PrinterList printers, int failedRounds);
    void stopWork();

    std::shared_ptr<ZULFinishDevices> m_devices;
    std::shared_ptr<void> m_search;
    platform::TimerHandle m_pollTimer;
    platform::TimerHandle m_testTimer;
    bool m_polling = false;
    bool m_stopped = false;
    unsigned m_roundsAnswered = 0;
};
