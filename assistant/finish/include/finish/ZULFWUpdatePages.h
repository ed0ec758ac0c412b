// The firmware pages: the check (53) reads the scanner's firmware version and asks the update server
// whether an update is due; the guide (54) offers it; the update (55) downloads the updater's disk image
// over HTTPS into a folder of its own, mounts it, verifies the updater's signature just before starting
// it against the device and follows its output; the error page (56) offers a retry.
//
// Blocking steps (version read, download, mount, the updater's run) run on global queues; every bar
// change, state-bag write, alert and page finish goes to the main run loop. A run that was abandoned (a
// time-out, a retry, the page gone) changes nothing when its answers arrive late.
#pragma once

#include <finish/ZULFWUpdaterCheck.h>
#include <finish/ZULFinishRetryViewController.h>

#include <install/ZULDiskImageController.h>
#include <install/ZULTaskController.h>

#include <finish/ZULFinishWorkingPage.h>
#include <torvane/ZULSingleProgressViewController.h>

#include <platform/core/RunLoop.h>

#include <qburlconnection/QBURLDownload.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZULFWUpdateCheckViewController : public ZULFinishWorkingPage {
public:
    static constexpr unsigned pageSequence = 53;
    static constexpr platform::Clock::Duration checkTimeout = std::chrono::seconds(60);
    enum Result : int { VersionUnread = 0, NeedsUpdate = 1, Current = 2, ServerFailed = 3 };
    // The MAC addresses of test-mode operations 10 and 11.
    static constexpr const char* testMacAddresses[2] = { "AABBCCDDEE10", "AABBCCDDEE11" };

    ~ZULFWUpdateCheckViewController() override;
    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    void willGoNext() override;
    void willGoPrevious() override;
    unsigned nextSequence() override;
    void didIndicatorMaxValue(QBProgressIndicator&) override;

    void confirmFWVersion();
    // `handler` gets the result kind and, for an update, the updater's URL; on the main run loop.
    void checkFWVersion(std::function<void(int kind, std::optional<platform::URL> url)> handler);
    // `completion` gets the version (none when no scanner answered) on the main run loop, after the found
    // scanner has become the state bag's selected printer.
    void getFWVersion(const std::string& deviceID, std::function<void(std::optional<std::string>)> completion);
    void updateProgress(double value, double seconds);
    void showAlert(int kind);
    void invalidateTimer();

    int checkResult() const { return m_checkResult; }

private:
    // Whether `run` is still the page's current run.
    bool isCurrent(unsigned run) const { return run == m_run; }

    int m_checkResult = Current;
    unsigned m_run = 0;
    platform::TimerHandle m_timeoutTimer;
    platform::TimerHandle m_testTimer;
    std::shared_ptr<void> m_search;
};

class ZULFWUpdateGuideViewController : public ZULFinishRetryViewController {
public:
    ZULFWUpdateGuideViewController()
        : ZULFinishRetryViewController({ 54, "fwup_exp.htm", "TITLE2", "FWUpdate", "BTN_Start", 55, 66, 54 })
    {
    }
    bool canCancel() override { return true; }
};

class ZULFWUpdateErrorViewController : public ZULFinishRetryViewController {
public:
    ZULFWUpdateErrorViewController()
        : ZULFinishRetryViewController({ 56, "fwup_err.htm", "TITLE", "FWUpdate", "BTN_Retry", 55, 66, 55 })
    {
    }
};

class ZULFWUpdateViewController : public ZULFinishWorkingPage {
public:
    static constexpr unsigned pageSequence = 55;
    // The updater of test-mode operations 10 and 20.
    static constexpr const char* installedUpdaterPath = "/Users/Shared/FWUpdater/Chipmend.app";
    // The fixed arguments of test-mode operation 20.
    static constexpr const char* testAddressArgument = "/SU:I:127.0.0.1";
    static constexpr const char* testDebugArgument = "/DBG";

    ~ZULFWUpdateViewController() override;
    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    unsigned nextSequence() override;
    void didIndicatorMaxValue(QBProgressIndicator&) override;

    void fwUpdateProcess();
    // Blocking steps, for a global queue.
    std::optional<std::string> downloadFWUpdaterWithURL(const platform::URL& url);
    std::optional<std::string> mountFWUpdateWithPath(const std::string& path);
    // Verifies the application's signature, then runs its executable to its end.
    void launchFWUpdaterWithPath(const std::string& applicationPath, std::vector<std::string> arguments);
    // 0 success, 1 failure; the page finishes once, on the main run loop.
    void fwUpdateDidFinish(int result);
    void fwUpdateDidFinishWithResult(int result, int error);

    // The download's and the updater's reports (any thread).
    void didReceiveResponse(std::int64_t expectedLength);
    void didReceiveDataOfLength(std::size_t length);
    void availableDataDidReceive(const std::string& chunk);

    bool isFWUpdateSuccess() const { return m_isFWUpdateSuccess; }
    std::int64_t fwUpdaterSize() const { return m_fwUpdaterSize; }
    // The folder the last download went to (removed when the update ends).
    std::filesystem::path downloadFolder() const;

    // The updater's output protocol, read line by line across chunks (a pipe keeps no writes apart):
    // "Progress:" lines and the end report, a "Result:" line with one comma and the "Error:" line after it.
    struct Report {
        std::vector<int> progress;
        std::optional<std::pair<int, int>> result;
    };
    class OutputReader {
    public:
        static constexpr std::size_t maximumLine = 64 * 1024;
        // The lines completed by `chunk`, each handed to `line` before it is read.
        Report read(std::string_view chunk, const std::function<void(std::string_view)>& line = {});
        // The output ended: a last line without its line end, and a result without its error line (-1).
        Report finish(const std::function<void(std::string_view)>& line = {});

    private:
        void take(std::string_view line, Report& report);
        std::string m_pending;
        std::optional<std::string> m_resultLine;
        bool m_ended = false;
    };
    static Report parseOutput(std::string_view output);

private:
    void onMain(std::function<void(ZULFWUpdateViewController&)> work);
    void act(const Report& report);
    void endOnWorker(int result);
    void removeDownload();

    std::atomic<std::int64_t> m_fwUpdaterSize { 0 };
    bool m_isFWUpdateSuccess = true;
    double m_downloadTarget = 0;
    bool m_finished = false;
    OutputReader m_output;
    std::atomic<bool> m_reported { false };
    mutable std::mutex m_folderMutex;
    std::filesystem::path m_downloadFolder;
    std::shared_ptr<ZULDiskImageController> m_image;
};
