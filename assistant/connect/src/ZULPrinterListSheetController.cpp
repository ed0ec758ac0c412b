/*
 * Shows printers in a table and passes the user's choice to ZULNetSetupManager. The mode decides
 * the columns and the calls: ProbeMode stops the probe with 1 or 0, other modes select the printer
 * or cancel the setup. A click stores its answer in m_answered and waits; the handlers given to
 * showSheet run when the sheet has ended. Until a click the list may be replaced by newer results,
 * afterwards it is frozen.
 */
#include <connect/ZULPrinterListSheetController.h>

#include <torvane/ZULPrinter.h>

#include <platform/ui/OutletBinder.h>
#include <platform/ui/TableColumn.h>

namespace {
constexpr const char* section = "NWSettingSelectModel";
std::string text(const char* key, const char* inSection = section) { return ZULBaseViewController::localizedString(key, inSection); }
}

// Null entries are dropped here and in updateDataSouceWithNewPrinters, so the other methods can
// use a row without a null check. The rows are copies, separate from the caller's list.
std::shared_ptr<ZULPrinterListSheetController> ZULPrinterListSheetController::initWithDataSource(
    const ZULPrinterList& printers, unsigned mode)
{
    auto sheet = make<ZULPrinterListSheetController>();
    for (const auto& printer : printers) {
        if (printer)
            sheet->m_dataSource.push_back(printer->copy());
    }
    sheet->m_mode = mode;
    return sheet;
}

void ZULPrinterListSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULPrinterConnectionBaseSheetController::bindOutlets(binder);
    binder.bind("tableView", m_tableView).bind("tableViewTitle", m_tableViewTitle).bind("progressIndicator", m_progressIndicator);
}

void ZULPrinterListSheetController::windowDidLoad()
{
    ZULPrinterConnectionBaseSheetController::windowDidLoad();
    m_tableView->setDataSource(std::dynamic_pointer_cast<platform::ui::TableViewDataSource>(shared_from_this()));
    m_tableView->setDelegate(std::dynamic_pointer_cast<platform::ui::TableViewDelegate>(shared_from_this()));
    m_tableViewTitle->setStringValue(text("LABEL_LIST"), 100);
    // The base class has just titled this button as Back and may have hidden it. Here it means
    // Cancel and has to be visible, so both settings are replaced after the base call.
    m_leftButton->setTitle(text("BUTTON_CANCEL", "NWSettingButton"), 0);
    m_leftButton->setHidden(false);
    double width = m_tableView->frame().width;
    auto add = [&](const char* identifier, const char* title, double columnWidth) {
        auto column = std::make_shared<platform::ui::TableColumn>(identifier, text(title));
        column->setWidth(columnWidth);
        column->setEditable(false);
        m_tableView->addColumn(column);
    };
    if (m_mode == SetupMode) {
        // The three fixed columns take 360, and the name column gets the width less 372. A table
        // 600 wide gives 228 for the name and 588 in total, which leaves 12 free.
        add("name", "TEXT_MODEL", width - 372);
        add("type", "TEXT_CONNECTSTYLE", 120);
        add("mac", "TEXT_MAC", 120);
        add("ip", "TEXT_IP", 120);
    } else {
        add("name", "TEXT_MODEL", width / 3);
        add("mac", "TEXT_MAC", width / 3);
        add("ip", "TEXT_IP", width / 3);
    }
    m_tableView->reloadData();
    m_rightButton->setEnabled(true);
    m_leftButton->setEnabled(true);
    updateControls();
}

void ZULPrinterListSheetController::updateControls()
{
    // While waiting, the buttons must stay as waitForEnd left them; enabling them here would allow
    // a second answer.
    if (!m_tableView || isWaitingForEnd())
        return;
    m_rightButton->setEnabled(m_tableView->selectedRow() >= 0);
    m_leftButton->setEnabled(true);
}

platform::Value ZULPrinterListSheetController::objectValue(
    platform::ui::TableView&, const platform::ui::TableColumn& column, std::size_t row)
{
    // A row beyond the list yields an empty cell instead of an access past the end.
    if (row >= m_dataSource.size())
        return platform::Value("");
    const auto& printer = *m_dataSource[row];
    const auto& identifier = column.identifier();
    if (identifier == "name")
        return platform::Value(printer.productName);
    if (identifier == "mac")
        return platform::Value(printer.macAddress);
    if (identifier == "ip")
        return platform::Value(printer.ipAddress);
    if (identifier == "type") {
        switch (printer.connectionType) {
        case 0:
            return platform::Value(text("TEXT_USB"));
        case 1:
            return platform::Value(text("TEXT_WIRED_LAN"));
        case 2:
            return platform::Value(text("TEXT_WIRELESS_LAN"));
        default:
            return platform::Value("");
        }
    }
    return platform::Value("");
}

// Reports a choice when the code is 1 and an answer is stored. Other endings go to the cancelled
// handler: if the wait times out after a click on a printer, the code is 0 and cancelled(0) runs
// although m_answered is set.
bool ZULPrinterListSheetController::showSheet(ChosenHandler chosen, CancelledHandler cancelled)
{
    std::weak_ptr<ZULPrinterConnectionBaseSheetController> weak = shared_from_this();
    return showSheetWithCompletionHandler([weak, chosen = std::move(chosen), cancelled = std::move(cancelled)](long code) {
        auto sheet = std::static_pointer_cast<ZULPrinterListSheetController>(weak.lock());
        if (code == 1 && sheet && sheet->m_answered) {
            if (chosen)
                chosen(sheet->m_answered->copy());
            return;
        }
        if (cancelled)
            cancelled(code);
    });
}

void ZULPrinterListSheetController::rightButtonDidClicked()
{
    auto row = m_tableView->selectedRow();
    // The selected row is -1 without a selection, so the sign is tested before the cast to an
    // unsigned index.
    if (isWaitingForEnd() || row < 0 || static_cast<std::size_t>(row) >= m_dataSource.size())
        return;
    m_answered = m_dataSource[static_cast<std::size_t>(row)]->copy();
    // The wait starts before the manager is called, so that an end reported from within that call
    // finds the timer running and cancels it.
    waitForEnd();
    auto client = ZULNetSetupManager::sharedManager();
    if (m_mode == ProbeMode)
        client->stopProbePrinterWithCode(1);
    else
        client->selectPrinter(*m_answered);
}

// Replaces the base class's step back with a cancel. The stored answer is cleared first, so the
// sheet cannot report a choice afterwards.
void ZULPrinterListSheetController::leftButtonDidClicked()
{
    if (isWaitingForEnd())
        return;
    m_answered.reset();
    waitForEnd();
    auto client = ZULNetSetupManager::sharedManager();
    if (m_mode == ProbeMode)
        client->stopProbePrinterWithCode(0);
    else
        client->cancel();
}

// Replaces the rows while keeping the user's selection, which is remembered by MAC address because
// row numbers may shift. If the selected printer moves from row 0 to row 2, row 2 is selected
// again; with duplicate addresses the first match wins.
void ZULPrinterListSheetController::updateDataSouceWithNewPrinters(const ZULPrinterList& printers)
{
    if (isWaitingForEnd())
        return;
    std::optional<std::string> selectedMAC;
    if (m_tableView) {
        auto row = m_tableView->selectedRow();
        if (row >= 0 && static_cast<std::size_t>(row) < m_dataSource.size())
            selectedMAC = m_dataSource[static_cast<std::size_t>(row)]->macAddress;
    }
    m_dataSource.clear();
    for (const auto& printer : printers) {
        if (printer)
            m_dataSource.push_back(printer->copy());
    }
    // Before the window has loaded there is no table; the new rows are stored and shown by
    // windowDidLoad.
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    platform::ui::IndexSet reselected;
    for (std::size_t row = 0; selectedMAC && row < m_dataSource.size(); ++row) {
        if (m_dataSource[row]->macAddress == *selectedMAC) {
            reselected.insert(row);
            break;
        }
    }
    // If the printer is no longer listed, the set is empty, and updateControls then sets the right
    // button by the resulting selection.
    m_tableView->selectRowIndexes(reselected);
    updateControls();
    if (m_progressIndicator) {
        m_progressIndicator->stopAnimation();
        std::weak_ptr<platform::ui::ProgressIndicator> indicator = m_progressIndicator;
        // Each update cancels the pending restart, so the indicator starts again four seconds
        // after the latest list, not after an earlier one.
        m_restartTimer.cancel();
        m_restartTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::seconds(4), [indicator] {
            if (auto bar = indicator.lock())
                bar->startAnimation();
        });
    }
}
