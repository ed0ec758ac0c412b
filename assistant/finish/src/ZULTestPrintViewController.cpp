#include <finish/ZULTestPrintViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <install/ZULTaskController.h>

#include <reachwell/QBCUPSPrinterController.h>
#include <reachwell/QBPPDFile.h>

#include <tessel/QBAlert.h>
#include <tessel/QBLog.h>

#include <platform/core/SystemRoot.h>
#include <platform/print/Printer.h>
#include <platform/ui/Image.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/Workspace.h>

#include <filesystem>
#include <iconv.h>
#include <optional>

namespace {
constexpr unsigned pageSequence = 60;

std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = ZULCDResourceManager::sharedManager();
    return shared ? shared->modelManager() : nullptr;
}
std::string text(const char* key, const char* section = "TestPrint") { return ZULBaseViewController::localizedString(key, section); }

// The date of the queue's PPD file; nothing when it cannot be read.
std::optional<std::filesystem::file_time_type> ppdDate(const std::string& queueName)
{
    auto path = platform::SystemRoot::resolve(std::string(ZULTestPrintViewController::ppdFolder) + "/" + queueName + ".ppd");
    std::error_code error;
    auto date = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return date;
}

}

std::string ZULTestPrintViewController::macRomanQueueName(const std::string& name)
{
    iconv_t converter = iconv_open("MACINTOSH", "UTF-8");
    std::string bytes;
    for (std::size_t at = 0; at < name.size();) {
        auto lead = static_cast<unsigned char>(name[at]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        length = std::min(length, name.size() - at);
        char converted = '?';
        if (lead < 0x80) {
            converted = static_cast<char>(lead);
        } else if (converter != reinterpret_cast<iconv_t>(-1)) {
            // One character at a time, so that one the table lacks costs only its own place.
            std::string character = name.substr(at, length);
            char* in = character.data();
            std::size_t inLeft = character.size();
            char out[4];
            char* outAt = out;
            std::size_t outLeft = sizeof out;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            if (iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0
                && outAt - out == 1)
                converted = out[0];
        }
        bytes += converted;
        at += length;
    }
    if (converter != reinterpret_cast<iconv_t>(-1))
        iconv_close(converter);
    return bytes;
}

ZULTestPrintViewController::~ZULTestPrintViewController() { m_printTimer.cancel(); }

void ZULTestPrintViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    setTitle(text("TITLE"));
}

bool ZULTestPrintViewController::isSkipView()
{
    auto manager = model();
    return QBDebugObjectExtension::shared().willSkipView(pageSequence) || (manager && manager->flagNotprn());
}

void ZULTestPrintViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("imageView", m_imageView)
        .bind("descriptionTextField", m_descriptionTextField)
        .bind("testPrintButton", m_testPrintButton)
        .bind("nozzleCheckLinkTextField", m_nozzleCheckLinkTextField)
        .bind("testPrinterProgress", m_testPrinterProgress)
        .action("testPrintButtonDidClick", [this](platform::ui::UIObject&) { testPrintButtonDidClick(); });
}

void ZULTestPrintViewController::loadViewDidCall()
{
    ZULBaseViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    auto resources = ZULCDResourceManager::sharedManager();
    if (auto path = resources ? resources->iconPathForName("bg_test.png") : std::nullopt) {
        if (auto image = platform::ui::Image::fromFile(*path))
            m_imageView->setImage(*image);
    }
    m_descriptionTextField->setStringValue(text("TXT_Body"), 100);
    m_testPrintButton->setTitle(text("BTN_Print"), 5);
    m_nozzleCheckLinkTextField->setLinkWithTitle(text("LNK_Utillity"));
    m_nozzleCheckLinkTextField->setLinkDelegate(std::dynamic_pointer_cast<ZULLinkTextFieldDelegate>(shared_from_this()));
    m_nozzleCheckLinkTextField->setHidden(true);
    m_testPrinterProgress->setDisplayedWhenStopped(false);
    m_testPrinterProgress->setHidden(true);
}

bool ZULTestPrintViewController::canGoPrevious()
{
    auto previous = ZULSequenceManager::sharedManager()->previousSequence();
    return previous == 57 || previous == 58;
}

std::shared_ptr<QBQueuedPrinter> ZULTestPrintViewController::targetPrinterWithQueuedPrinterList(
    const std::vector<std::shared_ptr<QBQueuedPrinter>>& printers)
{
    std::shared_ptr<QBQueuedPrinter> target;
    for (const auto& printer : printers) {
        if (!printer)
            continue;
        auto ppd = QBPPDFile::initWithQueueName(printer->queueName());
        if (ppd && ppd->isFax())
            continue;
        if (!target) {
            target = printer;
            continue;
        }
        auto candidate = ppdDate(target->queueName());
        auto date = ppdDate(printer->queueName());
        if (!candidate || !date || *date >= *candidate)
            target = printer;
    }
    if (target)
        QBLog::sharedObject()->writeLog("Target Queue Name = " + target->queueName());
    return target;
}

void ZULTestPrintViewController::testPrintButtonDidClick()
{
    auto manager = model();
    auto deviceID = manager ? manager->deviceID().value_or("") : std::string();
    auto queues = QBCUPSPrinterController::queuedPrintersWithDeviceID(deviceID);
    m_targetPrinter = queues.empty() ? nullptr : targetPrinterWithQueuedPrinterList(queues);
    if (!m_targetPrinter) {
        QBAlert::alertWithMessageText(text("Test_FailureMsg", "ForMac"), "", text("BUTTON_OK", "NWSettingButton"), "");
        QBLog::sharedObject()->writeLog("Test print error");
        return;
    }
    QBCUPSPrinterController().setDefaultPrinterWithQueueName(m_targetPrinter->queueName());
    testPrint();
}

void ZULTestPrintViewController::testPrint()
{
    if (!m_targetPrinter)
        return;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    platform::RunLoop::main().post([weak] {
        if (auto page = std::static_pointer_cast<ZULTestPrintViewController>(weak.lock())) {
            page->m_testPrintButton->setEnabled(false);
            page->m_testPrinterProgress->setHidden(false);
            page->m_testPrinterProgress->startAnimation();
        }
    });
    const auto& queueName = m_targetPrinter->queueName();
    auto ppd = QBPPDFile::initWithQueueName(queueName);
    bool isAirPrint = ppd && ppd->isAirPrint();
    auto resources = ZULCDResourceManager::sharedManager();
    auto page = resources ? resources->preferredSetupGuidePathForName("testprint.htm") : std::nullopt;
    std::error_code error;
    bool printed = false;
    if (page && std::filesystem::is_regular_file(*page, error) && !isAirPrint) {
        // The scheduler lays the HTML page out for the queue; no print panel is shown.
        auto printer = platform::print::Printer::fromIdentifier(queueName);
        auto job = printer ? (*printer)->printFile(page->string(), "text/html", "Test Page")
                           : platform::Expected<int>(printer.error());
        if (job) {
            m_htmlJob = *job;
            printed = true;
        } else {
            QBLog::sharedObject()->writeLog("E:the HTML test page was not printed: " + job.error().describe());
        }
    }
    if (!printed)
        ZULTaskController::printTestPageWithQueueName(queueName, m_targetPrinter->targetName().value_or(""));
    m_printTimer.cancel();
    m_printTimer = platform::RunLoop::main().addSingleShotTimer(printPause, [weak, isAirPrint] {
        if (auto page = std::static_pointer_cast<ZULTestPrintViewController>(weak.lock()))
            page->printDidEnd(isAirPrint);
    });
}

void ZULTestPrintViewController::printDidEnd(bool isAirPrint)
{
    m_testPrintButton->setEnabled(true);
    m_testPrinterProgress->stopAnimation();
    m_testPrinterProgress->setHidden(true);
    auto manager = model();
    bool noNozzleCheck = isAirPrint || (manager && (manager->flagNotNozzleCheck() || manager->flagGroup() == 5));
    m_nozzleCheckLinkTextField->setHidden(noNozzleCheck);
}

void ZULTestPrintViewController::linkTextDidClicked(ZULLinkTextField&)
{
    if (!m_targetPrinter)
        return;
    auto ppd = QBPPDFile::initWithQueueName(m_targetPrinter->queueName());
    auto utility = ppd ? ppd->apPrinterUtilityPath() : std::nullopt;
    if (!utility || utility->empty())
        return;
    // The utility takes the queue and the function it opens on as its launch parameters.
    auto launched = platform::ui::Workspace::shared().launchApplicationAtPath(
        *utility, { macRomanQueueName(m_targetPrinter->queueName()), std::to_string(nozzleCheckFunction) });
    if (!launched)
        QBLog::sharedObject()->writeLog("E:the printer utility did not start: " + launched.error().describe());
}
