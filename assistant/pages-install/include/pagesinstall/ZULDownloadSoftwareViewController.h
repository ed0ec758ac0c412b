// Page 7: decides which software the run installs, takes what the medium carries, asks the update server
// for the rest and downloads it one file at a time, then moves on by itself.
//
// The server and download work runs on one background queue; each download blocks it on a semaphore
// until its handler (or the answer to the retry alert) releases it. Controls and alerts change on the
// main queue. The result is the state bag's downloadModels: medium entries first, in the order of the
// names, then server entries in the order their downloads succeed.
#pragma once

#include <install/ZULSoftwareUpdateModel.h>

#include <qburlconnection/QBURLDownload.h>
#include <torvane/ZULProgressWebViewController.h>
#include <updraft/QBCenUpdateController.h>

#include <platform/core/Dispatch.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ZULDownloadSoftwareViewController : public ZULProgressWebViewController, public QBURLDownloadDelegate {
public:
    static constexpr unsigned sequenceNumber = 7;
    static constexpr const char* downloadRoot = "/private/tmp/Norvo/ZUL";
    enum Outcome : int { Downloaded = 0, Retry = 1, Cancelled = 2 };
    using Entries = std::vector<std::shared_ptr<ZULSoftwareUpdateModel>>;

    ZULDownloadSoftwareViewController()
        : ZULProgressWebViewController("ZULProgressWebView")
    {
    }

    void initializeViewController() override;
    bool canGoPrevious() override { return false; }
    bool canGoNext() override { return false; }
    // While the update server is asked (not while files download, whose failures offer Cancel).
    bool canCancel() override { return m_requesting; }
    bool shouldGoCancel() override;
    bool canStashViewController() override { return false; }
    bool showAlertWhenTerminate() override { return false; }
    unsigned nextSequence() override { return 9; }
    void loadViewDidCall() override;

    // The model name sent to the server: the driver name of a scanner product, else the device ID.
    static std::string modelIdentifier();

    void downloadProcess();
    // Server entries to download, in order; medium entries go straight into the state bag.
    Entries requestSoftwareUpdateModelsWithEssentialSoftwareNames(const std::vector<std::string>& names);
    void downloadWithRequestSoftwareUpdateModels(const Entries& entries);
    // Blocks the calling (background) thread until the download ended or the user answered.
    void downloadSoftwareWithSoftwareUpdateModel(const std::shared_ptr<ZULSoftwareUpdateModel>& entry,
        const std::function<void(int outcome)>& completion);
    void didReceiveDataOfLength(std::size_t length) override;

    // The page's update-server requester (tests install one whose lists are already there).
    const std::shared_ptr<QBCenUpdateController>& updateController() const { return m_updateController; }
    void setUpdateController(std::shared_ptr<QBCenUpdateController> controller) { m_updateController = std::move(controller); }
    // The queue the work runs on (tests drive it).
    void setWorkQueue(std::shared_ptr<platform::DispatchQueue> queue) { m_workQueue = std::move(queue); }

    std::uint64_t downloadCompleteCount() const { return m_downloadCompleteCount; }
    bool downloadDidFinish() const { return m_downloadDidFinish; }
    unsigned totalDownloadNumber() const { return m_totalDownloadNumber; }
    unsigned currentDownloadNumber() const { return m_currentDownloadNumber; }

    // The message with the software's display name in place of "%a" (article form) or "%s".
    static std::string messageWithSoftwareName(const std::string& message, const ZULSoftwareUpdateModel& entry);
    static std::filesystem::path downloadFolderFor(const ZULSoftwareUpdateModel& entry);

protected:
    void viewDidLoad() override;

private:
    void addMediumEntries(const std::string& name);
    void addMediumEntry(const std::string& name, const std::filesystem::path& folder);
    void addServerEntries(const std::string& name, Entries& entries);
    void finishOnce();
    void requestDidEnd();
    void finishNow();
    void quit();

    std::shared_ptr<QBCenUpdateController> m_updateController;
    std::atomic<std::uint64_t> m_downloadCompleteCount = 0;
    std::atomic<std::uint64_t> m_downloadCurrentItemCount = 0;
    std::atomic<bool> m_downloadDidFinish = false;
    // The update server is being asked (main thread); the user cancelled the run (read on every thread).
    bool m_requesting = false;
    std::atomic<bool> m_cancelled = false;
    unsigned m_totalDownloadNumber = 0;
    unsigned m_currentDownloadNumber = 0;
    std::uint64_t m_totalServerSize = 0;
    std::shared_ptr<platform::DispatchQueue> m_workQueue;
};
