// Page 9: installs what the download page gathered in the background while the user reads the hardware
// set-up guide, and shows the progress instead once the user reached the guide's end (or skipped it)
// before the installation has.
//
// The install loop runs on one background queue and blocks it at each mounting or privileged step; a
// failed step is logged and the loop goes on. Controls and finishing run on the main queue. Once the
// loop has ended, what failed is shown on the page (failureMessage()), and the page then waits for Next
// instead of moving on by itself. Cancel ends the step that waits and the rest of the loop.
#pragma once

#include <install/ZULPrivilegedAuthorizationManager.h>
#include <install/ZULSoftwareUpdateModel.h>

#include <torvane/ZULAdvancedMultiPageProgressWebViewController.h>

#include <platform/core/Dispatch.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZULInstallSoftwareGuideViewController : public ZULAdvancedMultiPageProgressWebViewController,
                                              public ZULAuthorizationManagerDelegate {
public:
    static constexpr unsigned sequenceNumber = 9;
    using Entries = std::vector<std::shared_ptr<ZULSoftwareUpdateModel>>;

    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoPrevious() override;
    bool canGoNext() override;
    bool canSkip() override { return false; }
    bool canStashViewController() override;
    unsigned nextSequence() override;
    bool shouldGoNext() override;
    void loadViewDidCall() override;
    void didFinishLoad(platform::ui::WebView& webView) override;
    void didIndicatorMaxValue(QBProgressIndicator& indicator) override;

    void changeToProgessMode();
    void changeToSetupGuideMode();
    bool isProgressMode() const { return m_isProgressMode; }
    bool isInstallFinished() const { return m_isInstallFinished; }

    // Installs every entry in order (blocking), then calls `completion`.
    void installEssentialSoftwareModelsAtPaths(const Entries& entries, const std::function<void()>& completion);
    void didReceiveProgress(double percent) override;
    bool shouldGoCancel() override;
    // One line per entry that failed, as shown on the page; empty while all went well.
    std::vector<std::string> installFailures() const;
    // The page's text for the failures: "TXT_Failed_IN" of "InstallEssential" with the lines, or a plain
    // English one where the medium has no such text.
    std::string failureMessage() const;
    // The text under the bar in the progress view (which entry installs, or what failed).
    std::string shownMessage();
    void setWorkQueue(std::shared_ptr<platform::DispatchQueue> queue) { m_workQueue = std::move(queue); }

private:
    void installationDidEnd();
    // Main thread.
    void showMessage(const std::string& text);
    void updateTitle();
    std::string installEntry(const ZULSoftwareUpdateModel& entry);
    std::string installPackage(const std::string& package);

    bool m_isInstallFinished = false;
    bool m_isProgressMode = false;
    std::atomic<std::uint64_t> m_installCompleteCount = 0;
    std::atomic<std::uint64_t> m_installSoftwareSize = 0;
    std::shared_ptr<platform::DispatchQueue> m_workQueue;
    mutable std::mutex m_failuresMutex;
    std::vector<std::string> m_failures;
    std::atomic<bool> m_cancelled = false;
};
