// The final check: behind an indeterminate bar it reads the printer's serial number, registers the
// printer with the data-collection programme when the user accepted it (showing the programme's survey
// when this printer has not answered it), and works out the ink-subscription banner of the completion
// page. It gives up after 30 seconds.
//
// The serial read and the banner's redirect block, so they run on background queues; every result comes
// back to the main run loop, where isTimeout keeps the page from ending twice.
#pragma once

#include <finish/ZULFinishDevices.h>
#include <finish/ZULTQoggerEnqueteSheetController.h>

#include <torvane/ZULSingleProgressViewController.h>

#include <platform/core/RunLoop.h>
#include <platform/core/URL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZULTintflowController;

class ZULFinalCheckViewController : public ZULSingleProgressViewController, public ZULTQoggerEnqueteSheetDelegate {
public:
    static constexpr unsigned pageSequence = 66;
    static constexpr std::chrono::seconds timeLimit { 30 };
    static constexpr const char* testModelName = "ZT-4410 Series";

    ~ZULFinalCheckViewController() override;

    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    void willGoNext() override;
    void willGoPrevious() override;
    bool canGoPrevious() override { return false; }
    bool canGoNext() override { return false; }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 67; }
    void didIndicatorMaxValue(QBProgressIndicator&) override { timeout(); }

    void getSerialID(std::function<void(std::optional<std::string>)> handler);
    void getTintflowBannerURL(std::function<void(std::optional<platform::URL>)> handler);
    void finishRegistTQogger();
    void finishTintflowBannerURL();
    void timeout();
    void showTQoggerEnquete();

    void tqoggerEnqueteSheetDidCancel(ZULTQoggerEnqueteSheetController&) override;
    void tqoggerEnqueteSheetDidFinish(const platform::Value& answers, ZULTQoggerEnqueteSheetController&) override;

    bool isTimeout() const { return m_isTimeout; }
    const std::optional<std::string>& serialID() const { return m_serialID; }
    const std::shared_ptr<ZULTQoggerEnqueteSheetController>& enqueteSheet() const { return m_tqoggerEnqueteSheet; }

private:
    void confirmViewCompletion();
    void viewCompletion();
    void stopWork();

    std::shared_ptr<void> m_search;
    platform::TimerHandle m_timeoutTimer;
    std::optional<std::string> m_serialID;
    bool m_isTimeout = false;
    bool m_isFinishRegistTQogger = false;
    bool m_isFinishGetTintflowBannerURL = false;
    bool m_finished = false;
    std::shared_ptr<ZULTQoggerEnqueteSheetController> m_tqoggerEnqueteSheet;
};
