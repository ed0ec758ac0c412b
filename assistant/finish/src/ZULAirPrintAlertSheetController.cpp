/*
 * Asks the person what to do about the model's print queue and carries the answer out. The mode
 * picks the layout when the window loads: with only a driverless queue there are two choices,
 * otherwise a single button that creates a queue. The right button removes the driverless queues
 * where that mode applies, searches for the registered printer and adds a queue for the first one
 * that fits the connection type. The left button keeps the driverless queue. The sheet ends with 1
 * when there is a queue to go on with and 0 when creation failed, m_failureReason then holding the
 * text to show.
 */
#include <finish/ZULAirPrintAlertSheetController.h>

#include <finish/ZULFinishDevices.h>

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBPPDFile.h>
#include <reachwell/QBQueuedPrinter.h>

#include <tessel/QBLog.h>
#include <tessel/QBString.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/OutletBinder.h>


namespace {
std::string text(const char* key) { return ZULBaseViewController::localizedString(key, "ForMac"); }
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }

// Button changes go to the main run loop, whichever thread asks.
void onMain(std::weak_ptr<ZULAirPrintAlertSheetController> weak, std::function<void(ZULAirPrintAlertSheetController&)> change)
{
    // The change is posted rather than made at once, so a caller cannot count on the button state
    // right after the call. The sheet is captured weakly: if it has gone before the loop gets
    // here, the change is dropped.
    platform::RunLoop::main().post([weak = std::move(weak), change = std::move(change)] {
        if (auto sheet = weak.lock())
            change(*sheet);
    });
}
}

ZULAirPrintAlertSheetController::~ZULAirPrintAlertSheetController() = default;

void ZULAirPrintAlertSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("rightButton", m_rightButton)
        .bind("leftButton", m_leftButton)
        .bind("descriptionTextField", m_descriptionTextField)
        .bind("progressIndicator", m_progressIndicator)
        .action("rightButtonDidClicked", [this](platform::ui::UIObject&) { rightButtonDidClicked(); })
        .action("leftButtonDidClicked", [this](platform::ui::UIObject&) { leftButtonDidClicked(); });
}

void ZULAirPrintAlertSheetController::windowDidLoad()
{
    m_progressIndicator->setStyle(platform::ui::ProgressStyle::Spinning);
    m_progressIndicator->setDisplayedWhenStopped(false);
    if (m_mode == AirPrintQueueOnly) {
        m_rightButton->setTitle(text("Q_ExistEPBtn"), 0);
        m_leftButton->setTitle(text("Q_ExistAPBtn"), 0);
        m_descriptionTextField->setStringValue(text("Q_ExistMsg"), 100);
    } else {
        m_rightButton->setTitle(text("Q_NoExistBtn"), 0);
        // Without a driverless queue there is nothing to keep, so the second choice is hidden.
        m_leftButton->setHidden(true);
        m_descriptionTextField->setStringValue(text("Q_NoExistMsg"), 100);
    }
}

void ZULAirPrintAlertSheetController::startProgress()
{
    onMain(weak_from_this(), [](ZULAirPrintAlertSheetController& sheet) {
        sheet.m_progressIndicator->startAnimation();
        sheet.m_rightButton->setEnabled(false);
    });
}

void ZULAirPrintAlertSheetController::stopProgress()
{
    onMain(weak_from_this(), [](ZULAirPrintAlertSheetController& sheet) {
        sheet.m_progressIndicator->stopAnimation();
        sheet.m_rightButton->setEnabled(true);
    });
}

void ZULAirPrintAlertSheetController::rightButtonDidClicked()
{
    if (m_mode != NoQueue && m_mode != AirPrintQueueOnly)
        return;
    startProgress();
    ZULGoogleAnalyticsManager::sharedManager()->sendLog(0, 6, 80);
    // The driverless queues go before the search starts, so the new queue is not added beside
    // them.
    if (m_mode == AirPrintQueueOnly)
        removeAirPrintFromPrintCenter(m_deviceID);
    // The search answers later, perhaps after the sheet has gone, so the callback holds it weakly
    // and then does nothing.
    std::weak_ptr<ZULAirPrintAlertSheetController> weak = shared_from_this();
    auto finish = [weak](long code) {
        if (auto sheet = weak.lock()) {
            sheet->stopProgress();
            sheet->endSheetWithReturnCode(code);
        }
    };
    addPrinterToPrintCenter(m_deviceID, [finish] { finish(1); }, [finish] { finish(0); });
}

void ZULAirPrintAlertSheetController::leftButtonDidClicked()
{
    if (m_mode != AirPrintQueueOnly)
        return;
    // Return code 1 is also what the right button gives on success. This flag in the shared caches
    // is what records that the driverless queue was kept, so it is set before the sheet ends.
    caches().isAirPrintQueue = true;
    ZULGoogleAnalyticsManager::sharedManager()->sendLog(0, 6, 81);
    endSheetWithReturnCode(1);
}

void ZULAirPrintAlertSheetController::removeAirPrintFromPrintCenter(const std::string& deviceID)
{
    QBCUPSPrinterController controller;
    for (const auto& queue : QBCUPSPrinterController::queuedPrintersWithDeviceID(deviceID, true)) {
        // A queue that cannot be removed is logged and the loop goes on with the rest. The caller
        // is not told and still adds the new queue.
        if (!controller.removeQueue(queue->queueName()))
            QBLog::sharedObject()->writeLog("E:could not remove the queue " + queue->queueName());
    }
}

void ZULAirPrintAlertSheetController::addPrinterToPrintCenter(const std::string& deviceID, Block success, Block failure)
{
    auto selected = caches().selectedPrinter;
    auto macAddress = selected ? selected->vekMacAddress() : std::nullopt;
    int type = m_type;
    std::weak_ptr<ZULAirPrintAlertSheetController> weak = shared_from_this();
    // Clears the text of an earlier attempt, so a reason read afterwards belongs to this one.
    m_failureReason.clear();
    auto answer = [weak, type, deviceID, success, failure](const std::optional<ZULFinishDevices::PrinterList>& found) {
        auto sheet = weak.lock();
        if (!sheet)
            return;
        // No answer at all and an empty list are treated alike: both mean that no printer of the
        // model was found.
        if (!found || found->empty()) {
            QBLog::sharedObject()->writeLog("E:no registered printer of " + deviceID);
            sheet->m_failureReason = text("Q_FailureNotFound");
            failure();
            return;
        }
        // A printer of another connection kind, or a queue the scheduler refused, leaves it without one.
        sheet->m_failureReason = text("Q_FailureRefused");
        QBCUPSPrinterController controller;
        for (const auto& printer : *found) {
            if (!printer)
                continue;
            // The name stays empty for a printer that does not fit, and the loop then skips it.
            // For example, a sheet of type Network passes over a printer with connectedType 1, and
            // a USB sheet also passes over one without a printer name.
            std::optional<std::string> displayName;
            if (type == Network && printer->connectedType() == 2)
                displayName = printer->targetName();
            else if (type == USB && printer->connectedType() == 1 && printer->printerName())
                displayName = QBString::stringWithNorvoOnPrefix(*printer->printerName());
            if (!displayName || displayName->empty())
                continue;
            // The first printer whose queue is accepted ends the loop; a refusal moves on to the
            // next. A missing printer name is replaced by the device ID, while a missing URI or
            // UUID is handed over as an empty string.
            if (controller.addPrinter(printer->printerName().value_or(deviceID), *displayName,
                    printer->deviceURI().value_or(""), printer->uuid().value_or(""))) {
                // The refusal text was set in advance for the whole loop, so success has to take
                // it back.
                sheet->m_failureReason.clear();
                success();
                return;
            }
        }
        failure();
    };

    // The sheet keeps the search it started. A further call replaces it with a new one.
    m_search = ZULFinishDevices::current()->searchRegisteredPrintersOnce(deviceID, macAddress, searchInterval, answer);
}
