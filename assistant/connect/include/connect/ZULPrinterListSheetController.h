// The printer-list sheet: the printers the probe found (mode 0, on the access-destination page) or the
// bundle's printer-list question during a setup (mode 1).
#pragma once

#include <connect/ZULPrinterConnectionBaseSheetController.h>

#include <torvane/ZULTextField.h>

#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/TableView.h>

#include <functional>

class ZULPrinterListSheetController : public ZULPrinterConnectionBaseSheetController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate {
public:
    enum Mode : unsigned { ProbeMode = 0, SetupMode = 1 };
    using ChosenHandler = std::function<void(const std::shared_ptr<ZULPrinter>&)>;
    using CancelledHandler = std::function<void(long code)>;

    ZULPrinterListSheetController()
        : ZULPrinterConnectionBaseSheetController("ZULPrinterListSheet")
    {
    }
    static std::shared_ptr<ZULPrinterListSheetController> initWithDataSource(const ZULPrinterList& printers, unsigned mode);

    // Return code 1 calls `chosen` with a copy of the selected printer, any other `cancelled`.
    bool showSheet(ChosenHandler chosen, CancelledHandler cancelled);
    void rightButtonDidClicked() override;
    void leftButtonDidClicked() override;
    void printerDidProbed(const ZULPrinterList& printers) override { updateDataSouceWithNewPrinters(printers); }
    // The list is replaced and the selection follows its printer (by MAC address) to its new row, or
    // goes when the printer is gone; once an answer was sent the list and buttons stay as they were.
    void updateDataSouceWithNewPrinters(const ZULPrinterList& printers);
    void updateControls() override;

    std::size_t numberOfRows(platform::ui::TableView&) override { return m_dataSource.size(); }
    platform::Value objectValue(platform::ui::TableView&, const platform::ui::TableColumn& column, std::size_t row) override;
    void selectionDidChange(platform::ui::TableView&) override { updateControls(); }

    unsigned mode() const { return m_mode; }
    const ZULPrinterList& dataSource() const { return m_dataSource; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return m_tableView; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    ZULPrinterList m_dataSource;
    // The printer of the row the user answered with, kept from the click on.
    std::shared_ptr<ZULPrinter> m_answered;
    unsigned m_mode = ProbeMode;
    std::shared_ptr<platform::ui::TableView> m_tableView;
    std::shared_ptr<ZULTextField> m_tableViewTitle;
    std::shared_ptr<platform::ui::ProgressIndicator> m_progressIndicator;
    platform::TimerHandle m_restartTimer;
};
