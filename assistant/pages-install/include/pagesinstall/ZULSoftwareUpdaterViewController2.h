// Page 70, the assistant's own updater: asks the update server which of the model's software has newer
// versions, lists them with check boxes, and downloads and installs the ticked ones behind a progress
// sheet. Ends the run.
#pragma once

#include <pagesinstall/ZULSoftwareUpdateController.h>

#include <install/ZULSoftwareUpdateModels.h>

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULProgressSheetController.h>
#include <torvane/ZULTextField.h>

#include <updraft/QBCenUpdateController.h>

#include <platform/core/Dispatch.h>
#include <platform/ui/Button.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextView.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZULSoftwareUpdaterViewController2 : public ZULBaseViewController,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate,
                                          public ZULSoftwareUpdateControllerDelegate {
public:
    static constexpr unsigned sequenceNumber = 70;
    static constexpr const char* section = "SoftwareUpdate";
    // The server's request sequence; tests answer it themselves.
    using Access = std::function<void(QBCenUpdateController&, std::function<void()> success, QBCenUpdateController::Failure failure)>;
    // One entry of a pass, on the work queue: its result code.
    using Runner = std::function<int(const std::shared_ptr<ZULSoftwareUpdateModel>&, ZULSoftwareUpdateControllerDelegate&)>;

    ZULSoftwareUpdaterViewController2();

    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoNext() override { return !m_isDownloading; }
    bool canCancel() override { return !m_isDownloading; }
    bool canGoPrevious() override { return false; }
    bool canStashViewController() override { return false; }
    bool showAlertWhenTerminate() override { return false; }
    std::string nextButtonTitle() override;
    unsigned nextSequence() override { return 71; }
    void loadViewDidCall() override;
    bool shouldGoNext() override;
    void willGoNext() override;

    void checkForUpdate();
    // The rules an update must pass to be listed; the first failing one is logged.
    static bool checkSoftwareModel(const ZULSoftwareUpdateModel& entry);
    // Checks every listed entry again and drops those that no longer pass.
    void updateDataSource();
    void updateSoftwareList();
    // Downloads and installs the ticked entries.
    void startInstall();

    std::size_t numberOfRows(platform::ui::TableView&) override { return m_dataSource.count(); }
    platform::Value objectValue(platform::ui::TableView&, const platform::ui::TableColumn& column, std::size_t row) override;
    void setObjectValue(platform::ui::TableView&, platform::Value value, const platform::ui::TableColumn& column, std::size_t row) override;
    void sortDescriptorsDidChange(platform::ui::TableView& table, const std::vector<platform::ui::SortDescriptor>& old) override;
    void selectionDidChange(platform::ui::TableView&) override { updateSoftwareList(); }

    // Called on the work queue by the update controllers; moved to the main queue here.
    void willDownloadSoftware(const ZULSoftwareUpdateModel& entry) override;
    void willInstallSoftware(const ZULSoftwareUpdateModel& entry) override;
    void didReceiveDataOfLength(std::uint64_t bytes) override;
    void willCopyDataOfLength(std::uint64_t bytes) override;

    void setUpdateController(std::shared_ptr<QBCenUpdateController> controller) { m_updateController = std::move(controller); }
    const std::shared_ptr<QBCenUpdateController>& updateController() const { return m_updateController; }
    void setAccess(Access access) { m_access = std::move(access); }
    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setWorkQueue(std::shared_ptr<platform::DispatchQueue> queue) { m_workQueue = std::move(queue); }

    ZULSoftwareUpdateModels& dataSource() { return m_dataSource; }
    bool isDownloading() const { return m_isDownloading; }
    unsigned downloadRequestCount() const { return m_downloadRequestCount; }
    unsigned downloadCompleteCount() const { return m_downloadCompleteCount; }
    // Bytes the progress bar moved in the current pass.
    std::uint64_t progressedSize() const { return m_progressedSize; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<platform::ui::TextView>& descriptionView() const { return m_descriptionView; }
    const std::shared_ptr<ZULTextField>& totalSizeTextField() const { return m_totalSizeTextField; }
    const std::shared_ptr<platform::ui::Button>& installButton() const { return m_installButton; }
    const std::shared_ptr<ZULProgressSheetController>& progressSheetController() const { return m_progressSheetController; }

    // "%a" becomes "%s", then "%s" the entry's preferred display name.
    static std::string messageWithDisplayName(std::string message, const ZULSoftwareUpdateModel& entry);

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ZULSoftwareUpdaterViewController2> self();
    void showCheckSheet();
    void didCheck(std::vector<std::shared_ptr<ZULSoftwareUpdateModel>> entries);
    void didFailCheck();
    void didFinishEntry(int code, unsigned pass);
    void endSheet();
    void setSheetMessage(std::string text);
    void advanceBar(double bytes, double seconds);

    std::shared_ptr<QBCenUpdateController> m_updateController;
    unsigned m_downloadRequestCount = 0;
    unsigned m_downloadCompleteCount = 0;
    std::uint64_t m_progressedSize = 0;
    ZULSoftwareUpdateModels m_dataSource;
    std::shared_ptr<platform::ui::TableView> m_tableView;
    std::shared_ptr<platform::ui::TextView> m_descriptionView;
    std::shared_ptr<ZULTextField> m_totalSizeTextField;
    std::shared_ptr<platform::ui::Button> m_installButton;
    std::shared_ptr<ZULProgressSheetController> m_progressSheetController;
    // Set by the check on the work queue, read by the buttons on the main one.
    std::atomic<bool> m_isDownloading = false;
    // Results of a pass that failed or was replaced are ignored, so a Retry never runs beside it.
    unsigned m_pass = 0;
    Access m_access;
    Runner m_runner;
    std::shared_ptr<platform::DispatchQueue> m_workQueue;
};
