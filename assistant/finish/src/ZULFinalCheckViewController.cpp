/*
 * Shows an indeterminate progress page while two jobs run: registration with ZULTQoggerManager and
 * the lookup of a banner URL. The printer's serial number feeds both, so loadViewDidCall fetches
 * it first, through a printer search and a status request. Either job sets its own flag when done,
 * and confirmViewCompletion ends the page once both are set. A timer or the enquete sheet can take
 * over the ending; m_isTimeout then shuts the normal route, and viewCompletion uses m_finished to
 * report the end once. Callbacks hold the page weakly and drop an answer that comes after it is
 * gone.
 */
#include <finish/ZULFinalCheckViewController.h>

#include <finish/ZULTintflowController.h>

#include "ZULFinishSupport.h"

#include <pagesinstall/ZULTQoggerManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <reachwell/QBConnectedPrinter.h>
#include <reachwell/QBPrinterStatusReply.h>

#include <hostprobe/QBSystemPreferenceManager.h>

#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>


namespace {
using namespace finish;
std::string text(const char* key) { return ZULBaseViewController::localizedString(key, "SystemCheck"); }
}

ZULFinalCheckViewController::~ZULFinalCheckViewController() = default;

void ZULFinalCheckViewController::initializeViewController()
{
    ZULSingleProgressViewController::initializeViewController();
    setTitle(text("TITLE"));
}

bool ZULFinalCheckViewController::isSkipView()
{
    if (settings().willSkipView(pageSequence))
        return true;
    // Without a model manager the page is shown; a known flag group of 4 skips it.
    auto manager = model();
    return manager && manager->flagGroup() == 4;
}

void ZULFinalCheckViewController::loadViewDidCall()
{
    ZULSingleProgressViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    setMessageText(text("TXT_CheckPC"));
    startIndeterminateProgressIndicator();
    // The timer, the search and the network work capture this weak pointer, so none of them keeps
    // the page alive after it is left.
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_timeoutTimer = platform::RunLoop::main().addSingleShotTimer(timeLimit, [weak] {
        if (auto page = alive<ZULFinalCheckViewController>(weak))
            page->timeout();
    });
    getSerialID([weak](std::optional<std::string> serial) {
        auto page = alive<ZULFinalCheckViewController>(weak);
        if (!page)
            return;
        // The serial is stored before anything else because getTintflowBannerURL and
        // showTQoggerEnquete read it from the member, not from this callback. A missing serial
        // stays nullopt here and becomes an empty string where it is used.
        page->m_serialID = serial;
        if (page->m_isTimeout)
            return;
        // Without consent there is nothing to register, so that half is marked done at once and
        // the page waits for the banner alone. With an AirPrint queue as well, the banner handler
        // also runs at once with nullopt, and the page completes inside this callback.
        if (caches().isAcceptTQ) {
            ZULTQoggerManager::sharedManager()->registWithSerialID(serial.value_or(""),
                [weak] {
                    if (auto self = alive<ZULFinalCheckViewController>(weak))
                        self->finishRegistTQogger();
                },
                [weak](bool alreadyAnswered) {
                    auto self = alive<ZULFinalCheckViewController>(weak);
                    if (!self)
                        return;
                    if (!alreadyAnswered) {
                        self->showTQoggerEnquete();
                        return;
                    }
                    ZULTQoggerManager::sharedManager()->notifyTQoggerEnqueteFinishWithAlreadyAnsweredWithCompletionHandler([weak] {
                        if (auto later = alive<ZULFinalCheckViewController>(weak))
                            later->finishRegistTQogger();
                    });
                });
        } else {
            page->finishRegistTQogger();
        }
        // Started without waiting for the registration; the two may end in either order because
        // both report to confirmViewCompletion.
        page->getTintflowBannerURL([weak](std::optional<platform::URL> banner) {
            auto self = alive<ZULFinalCheckViewController>(weak);
            if (!self)
                return;
            caches().tintflowBannerURL = banner;
            self->finishTintflowBannerURL();
        });
    });
}

void ZULFinalCheckViewController::getSerialID(std::function<void(std::optional<std::string>)> handler)
{
    // With operation 11 and a non-empty test serial, the device search is bypassed, consent is
    // switched on and the handler runs before this method returns. In the other case the handler
    // is posted to the main run loop later.
    auto testSerial = settings().tqSerialID();
    if (settings().operation(pageSequence) == 11 && testSerial && !testSerial->empty()) {
        caches().isAcceptTQ = true;
        handler(testSerial);
        return;
    }
    auto type = caches().connectionType;
    std::optional<std::string> mac;
    if (caches().selectedPrinter)
        mac = caches().selectedPrinter->vekMacAddress();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    // Shared by the calls of the search callback, which may come more than once. The first sets it
    // and later ones return, so the handler runs once even if a second list arrives.
    auto answered = std::make_shared<bool>(false);
    auto devices = ZULFinishDevices::current();
    // Connection types 1 and 13 take the USB search; other types search with the MAC address,
    // which stays nullopt when no printer was selected.
    m_search = devices->searchRegisteredPrinters(type == 1 || type == 13, deviceID(), mac,
        [weak, handler, answered, devices](const ZULFinishDevices::PrinterList& found) {
            if (*answered)
                return;
            *answered = true;
            // The release is posted so that the search object is not destroyed while its own
            // callback is still running.
            platform::RunLoop::current().post([weak] {
                if (auto page = alive<ZULFinalCheckViewController>(weak))
                    page->m_search.reset();
            });
            // Only the first printer found is asked. An empty list gives a null pointer, which
            // leaves the serial unset but still reaches the handler, so the page is not left
            // waiting.
            auto first = found.empty() ? nullptr : found.front();
            // The status request runs on a background queue so that a slow printer does not block
            // the interface; the result returns to the main run loop because the handler changes
            // page state.
            platform::DispatchQueue::global()->async([first, handler, devices] {
                std::optional<std::string> serial;
                if (first)
                    if (auto reply = devices->statusReply(*first))
                        serial = reply->serialID();
                QBLog::sharedObject()->writeLog("D:printer serialID : %@", serial.value_or(""));
                platform::RunLoop::main().post([handler, serial] { handler(serial); });
            });
        });
}

void ZULFinalCheckViewController::getTintflowBannerURL(std::function<void(std::optional<platform::URL>)> handler)
{
    auto system = QBSystemPreferenceManager::sharedManager();
    bool olderSystem = system && system->compareOSVersionWithName(9) == -1;
    if (caches().isAirPrintQueue || olderSystem) {
        handler(std::nullopt);
        return;
    }
    // Any operation other than -1 replaces the real device ID with the fixed test model name.
    auto modelName = settings().operation(pageSequence) != -1 ? std::string(testModelName) : deviceID();
    // The serial number reaches the banner site only when the user agreed to share printer data.
    auto serial = caches().isAcceptTQ ? m_serialID.value_or("") : std::string();
    // Model name, serial and source are captured by value, so the background work never touches
    // the page.
    platform::DispatchQueue::global()->async([source = ZULTintflowSource::current(), modelName, serial, handler] {
        auto tintflow = source->controllerForModel(modelName);
        std::optional<platform::URL> banner;
        if (!tintflow || !tintflow->redirectURL())
            QBLog::sharedObject()->writeLog("I:Tintflow is not eligible.");
        else
            banner = tintflow->bannerURLWithSerialID(serial);
        platform::RunLoop::main().post([handler, banner] { handler(banner); });
    });
}

void ZULFinalCheckViewController::finishRegistTQogger()
{
    m_isFinishRegistTQogger = true;
    confirmViewCompletion();
}

void ZULFinalCheckViewController::finishTintflowBannerURL()
{
    m_isFinishGetTintflowBannerURL = true;
    confirmViewCompletion();
}

void ZULFinalCheckViewController::confirmViewCompletion()
{
    // Called after either job ends, so the first call normally finds the other flag unset and
    // returns. After a timeout or once the enquete sheet has taken over, m_isTimeout makes late
    // answers harmless to the page flow.
    if (m_isTimeout || !m_isFinishRegistTQogger || !m_isFinishGetTintflowBannerURL)
        return;
    if (m_progressIndicator) {
        m_progressIndicator->endProgressIndicator();
        m_progressIndicator->setDelegate({});
    }
    viewCompletion();
}

void ZULFinalCheckViewController::viewCompletion()
{
    // The timeout, the two jobs and the sheet callbacks can all arrive here. The flag is set
    // before viewControllerDidFinish so that a nested or later call returns early.
    if (m_finished)
        return;
    m_finished = true;
    stopWork();
    viewControllerDidFinish();
}

void ZULFinalCheckViewController::timeout()
{
    if (m_isTimeout)
        return;
    // Set before the manager is notified, so that a registration callback fired by that notice
    // cannot complete the page through confirmViewCompletion.
    m_isTimeout = true;
    m_timeoutTimer.cancel();
    ZULTQoggerManager::sharedManager()->notifyTimeoutRegist();
    viewCompletion();
}

void ZULFinalCheckViewController::showTQoggerEnquete()
{
    // No time has run out here; the flag is reused to keep confirmViewCompletion from ending the
    // page under the open sheet when the banner arrives. From now on the sheet's delegate methods
    // end the page, or this method does if the sheet cannot be created or shown.
    m_isTimeout = true;
    m_timeoutTimer.cancel();
    if (m_progressIndicator) {
        m_progressIndicator->endProgressIndicator();
        m_progressIndicator->setDelegate({});
    }
    m_tqoggerEnqueteSheet = ZULTQoggerEnqueteSheetController::initWithSerialID(m_serialID.value_or(""));
    if (!m_tqoggerEnqueteSheet) {
        viewCompletion();
        return;
    }
    m_tqoggerEnqueteSheet->setDelegate(std::dynamic_pointer_cast<ZULTQoggerEnqueteSheetDelegate>(shared_from_this()));
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    if (!m_tqoggerEnqueteSheet->showSheetWithCompletionHandler([weak](long) {
            // The sheet goes once its handler has run.
            platform::RunLoop::main().post([weak] {
                if (auto page = alive<ZULFinalCheckViewController>(weak))
                    page->m_tqoggerEnqueteSheet.reset();
            });
        })) {
        m_tqoggerEnqueteSheet.reset();
        viewCompletion();
    }
}

void ZULFinalCheckViewController::tqoggerEnqueteSheetDidCancel(ZULTQoggerEnqueteSheetController&)
{
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    // Cancelling counts as "ask later"; the page ends only after the manager has confirmed the
    // notice.
    ZULTQoggerManager::sharedManager()->notifyTQoggerEnqueteFinishWithAskLaterWithCompletionHandler([weak] {
        if (auto page = alive<ZULFinalCheckViewController>(weak))
            page->viewCompletion();
    });
}

void ZULFinalCheckViewController::tqoggerEnqueteSheetDidFinish(const platform::Value& answers, ZULTQoggerEnqueteSheetController&)
{
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    ZULTQoggerManager::sharedManager()->notifyTQoggerEnqueteFinishWithAnswerDictionary(answers, [weak] {
        if (auto page = alive<ZULFinalCheckViewController>(weak))
            page->viewCompletion();
    });
}

void ZULFinalCheckViewController::stopWork()
{
    // Runs both when the page completes and when the user navigates away, so neither the timer nor
    // the search outlasts the page's turn.
    m_timeoutTimer.cancel();
    m_search.reset();
    stopProgressTimer();
}

void ZULFinalCheckViewController::willGoNext()
{
    stopWork();
    ZULSingleProgressViewController::willGoNext();
}

void ZULFinalCheckViewController::willGoPrevious()
{
    stopWork();
    ZULSingleProgressViewController::willGoPrevious();
}
