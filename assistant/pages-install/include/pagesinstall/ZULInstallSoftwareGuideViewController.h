// Page 9: installs what the download page gathered in the background while the user reads the hardware
// set-up guide, and shows the progress instead once the user reached the guide's end (or skipped it)
// before the installation has.
//
// The install loop runs on one background queue and blocks it at each mounting or privileged step; a
// failed step is logged and the loop goes on. Controls and finishing run on the main queue.
#pragma once

#include <install/ZULPrivilegedAuthorizationManager.h>
#include <install/ZULSoftwareUpdateModel.h>

#include <torvane/ZULAdvancedMultiPageProgressWebViewController.h>

#include <platform/core/Dispatch.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
    void setWorkQueue(std::shared_ptr<platform::DispatchQueue> queue) { m_workQueue = std::move(queue); }

private:
    void installationDidEnd();
    void updateTitle();
    void installEntry(const ZULSoftwareUpdateModel& entry);
    void installPackage(const std::string& package);

    bool m_isInstallFinished = false;
    bool m_isProgressMode = false;
    std::atomic<std::uint64_t> m_installCompleteCount = 0;
    std::atomic<std::uint64_t> m_installSoftwareSize = 0;
    std::shared_ptr<platform::DispatchQueue> m_workQueue;
};
