/*
 * Keeps a progress page up until the printers found no longer report a charging status.
 * loadViewDidCall starts the progress and a printer search; the first list found goes to
 * pollRound, which asks for status on a background queue and returns to the main run loop to
 * finish or to schedule another round. m_stopped closes every route once the page has ended or
 * been left.
 */
#include <finish/ZULInkChargeViewController.h>

#include "ZULFinishSupport.h"

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBPrinterStatusReply.h>

#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>

namespace {
using namespace finish;
std::string text(const char* key) { return ZULBaseViewController::localizedString(key, "WaitInitialCharge"); }
// The status codes that keep the page waiting; any other code counts as done.
bool isCharging(unsigned status) { return status == 7 || status == 8 || status == 17; }
}

void ZULInkChargeViewController::initializeViewController()
{
    ZULImageProgressViewController::initializeViewController();
    setTitle(text("TITLE"));
}

bool ZULInkChargeViewController::isSkipView()
{
    if (settings().willSkipView(pageSequence))
        return true;
    // Operation 0 is tested before the flag group, so the test run shows the page even for groups
    // that would skip it.
    if (settings().operation(pageSequence) == 0)
        return false;
    auto manager = model();
    auto group = manager ? manager->flagGroup() : 0;
    return group == 4 || group == 5 || group == 7;
}

void ZULInkChargeViewController::loadViewDidCall()
{
    ZULImageProgressViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    setDescriptionString(text("TXT_Body"));
    auto operation = settings().operation(pageSequence);
    // Real polling needs operation -1. Operation 0 just finishes after three seconds, and any
    // other value leaves the page standing with no timer or search.
    if (operation == -1) {
        displayProgressUntilInitialFillingWasFinished();
    } else if (operation == 0) {
        std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
        m_testTimer = platform::RunLoop::main().addSingleShotTimer(std::chrono::seconds(3), [weak] {
            if (auto page = weak.lock())
                page->viewControllerDidFinish();
        });
    }
}

void ZULInkChargeViewController::displayProgressUntilInitialFillingWasFinished()
{
    auto manager = model();
    auto seconds = manager ? manager->initTime() : 0;
    // The clamp comes before the cast: a negative time such as -1 would otherwise turn into a huge
    // unsigned number of seconds.
    startProgressIndicatorWithTimeInteral(static_cast<unsigned>(std::max<std::int64_t>(seconds, 0)));
    auto type = caches().connectionType;
    // Connection type 0 gets the timed progress only, with no search or polling.
    if (type == 0)
        return;
    auto deviceID = manager && manager->deviceID() ? *manager->deviceID() : std::string();
    std::optional<std::string> mac;
    if (caches().selectedPrinter)
        mac = caches().selectedPrinter->vekMacAddress();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    // Kept in a member because each polling round copies this pointer and must ask the same
    // implementation that ran the search.
    m_devices = ZULFinishDevices::current();
    m_search = m_devices->searchRegisteredPrinters(type == 1, deviceID, mac, [weak](const ZULFinishDevices::PrinterList& found) {
        auto page = std::static_pointer_cast<ZULInkChargeViewController>(weak.lock());
        // m_polling rejects further lists once a round has begun, so two polling chains cannot run
        // side by side.
        if (!page || page->m_stopped || page->m_polling)
            return;
        // Only the first answer counts; the search is dropped after the current call.
        platform::RunLoop::current().post([weak] {
            if (auto self = std::static_pointer_cast<ZULInkChargeViewController>(weak.lock()))
                self->m_search.reset();
        });
        // With no printer to ask, waiting has no purpose and the page finishes at once.
        if (found.empty()) {
            page->inkChargeDidFinish();
            return;
        }
        page->m_polling = true;
        page->pollRound(found, 0);
    });
}

// One charging printer is enough to return false. Null entries and printers without a reply are
// passed over: replies of 7 and 0 mean not finished, while a single reply of 0 beside a silent
// printer means finished. If nobody answers, the result is false with an error set, which lets the
// caller tell failure from charging.
bool ZULInkChargeViewController::isInkChargeFinishedWithPrinterList(ZULFinishDevices& devices,
    const ZULFinishDevices::PrinterList& printers, std::optional<platform::Error>& error)
{
    bool answered = false;
    bool charging = false;
    for (const auto& printer : printers) {
        auto reply = printer ? devices.statusReply(*printer) : nullptr;
        if (!reply)
            continue;
        answered = true;
        charging = charging || isCharging(reply->statusCode());
    }
    if (!answered) {
        error = platform::Error("NSOSStatusErrorDomain", -1, "no printer answered");
        return false;
    }
    return !charging;
}

void ZULInkChargeViewController::pollRound(ZULFinishDevices::PrinterList printers, int failedRounds)
{
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    platform::DispatchQueue::global()->async([weak, printers, failedRounds, devices = m_devices] {
        std::optional<platform::Error> error;
        bool finished = isInkChargeFinishedWithPrinterList(*devices, printers, error);
        platform::RunLoop::main().post([weak, printers, failedRounds, finished, failed = error.has_value()] {
            auto page = std::static_pointer_cast<ZULInkChargeViewController>(weak.lock());
            if (!page || page->m_stopped)
                return;
            ++page->m_roundsAnswered;
            // Failures add up over the whole wait, and a successful round does not reset them:
            // failed, charging, failed gives 1, 1, 2. Reaching maximumFailedRounds ends the page
            // just as a finished charge does, so an unreachable printer cannot hold the user
            // forever.
            auto count = failedRounds + (failed ? 1 : 0);
            if (!finished)
                QBLog::sharedObject()->writeLog("retry ... %@", count);
            if (finished || count >= maximumFailedRounds) {
                page->inkChargeDidFinish();
                return;
            }
            // The next round is scheduled only after this one has answered, so slow replies never
            // overlap.
            page->m_pollTimer = platform::RunLoop::main().addSingleShotTimer(pollPause, [weak, printers, count] {
                if (auto self = std::static_pointer_cast<ZULInkChargeViewController>(weak.lock()); self && !self->m_stopped)
                    self->pollRound(printers, count);
            });
        });
    });
}

void ZULInkChargeViewController::inkChargeDidFinish()
{
    // Checked before stopWork, which sets the same flag; this lets the finish be reported once and
    // not after the user has left.
    if (m_stopped)
        return;
    stopWork();
    if (m_progressIndicator)
        m_progressIndicator->endProgressIndicator();
    viewControllerDidFinish();
}

void ZULInkChargeViewController::stopWork()
{
    m_stopped = true;
    m_polling = false;
    m_search.reset();
    m_pollTimer.cancel();
    m_testTimer.cancel();
}

void ZULInkChargeViewController::willGoNext()
{
    stopWork();
    ZULImageProgressViewController::willGoNext();
}

void ZULInkChargeViewController::willGoPrevious()
{
    stopWork();
    ZULImageProgressViewController::willGoPrevious();
}
