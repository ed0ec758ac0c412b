// Page 8: a plain progress page that installs from a list of file descriptions ("downloadPath",
// optional "softwareName" and "size"), then moves on by itself. When something failed, the page says
// what under its bar and waits for Next instead.
#pragma once

#include <install/ZULPrivilegedAuthorizationManager.h>

#include <torvane/ZULImageProgressViewController.h>

#include <platform/core/Dispatch.h>
#include <platform/core/Value.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZULInstallSoftwareViewController : public ZULImageProgressViewController, public ZULAuthorizationManagerDelegate {
public:
    static constexpr unsigned sequenceNumber = 8;
    static constexpr const char* downloadRoot = "/private/tmp/Norvo/ZUL/";

    void initializeViewController() override;
    bool canGoPrevious() override { return false; }
    // Only once the loop has ended with failures, which the user has to have seen.
    bool canGoNext() override;
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override;
    void loadViewDidCall() override;

    // Installs every description in order (blocking), then calls `completion`.
    void installEssentialSoftwareAtPaths(const std::vector<platform::Value>& descriptions, const std::function<void()>& completion);
    void didReceiveProgress(double percent) override;
    void setWorkQueue(std::shared_ptr<platform::DispatchQueue> queue) { m_workQueue = std::move(queue); }

    // The descriptions of what an earlier run left three levels below the download root.
    static std::vector<platform::Value> leftDownloads();

    std::vector<std::string> installFailures() const;

protected:
    void viewDidLoad() override;

private:
    void installInBackground(std::vector<platform::Value> descriptions);

    void installationDidEnd();

    std::atomic<std::uint64_t> m_installCompleteCount = 0;
    std::atomic<std::uint64_t> m_installSoftwareSize = 0;
    std::shared_ptr<platform::DispatchQueue> m_workQueue;
    mutable std::mutex m_failuresMutex;
    std::vector<std::string> m_failures;
    bool m_isInstallFinished = false;
};
