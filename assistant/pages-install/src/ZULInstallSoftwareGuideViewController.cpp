#include <pagesinstall/ZULInstallSoftwareGuideViewController.h>

#include <pagesinstall/ZULDownloadSoftwareViewController.h>
#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <install/ZULSoftwareUpdateModels.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBFileManager.h>
#include <tessel/QBLog.h>

#include <platform/core/SystemRoot.h>

namespace fs = std::filesystem;

namespace {
constexpr const char* section = "InstallEssential";

ZULSequenceCaches& caches()
{
    return ZULSequenceManager::sharedManager()->sequenceCaches();
}

bool hasEntries()
{
    return caches().downloadModels && caches().downloadModels->count() > 0;
}
}

void ZULInstallSoftwareGuideViewController::initializeViewController()
{
    ZULAdvancedMultiPageProgressWebViewController::initializeViewController();
    auto resources = ZULCDResourceManager::sharedManager();
    if (resources) {
        if (auto prefix = resources->preferredSetupGuidePathForName("setup_")) {
            setHtmlPrefixPath(prefix->string());
            initalizePageIndexSet();
            if (!pageIndexSet().empty())
                setPageIndex(*pageIndexSet().begin());
        }
        constexpr const char* progressFile = "guide_opi_11.htm";
        auto progress = resources->preferredSetupGuidePathForName(progressFile);
        std::error_code error;
        if (!progress || !fs::exists(*progress, error))
            progress = resources->preferredHTMLPathForName(progressFile);
        if (progress)
            setProgressHTMLPath(progress->string());
    }
    updateTitle();
}

bool ZULInstallSoftwareGuideViewController::isSkipView()
{
    // A run that installs nothing still says so: the page shows that and waits for Next.
    return QBDebugObjectExtension::shared().willSkipView(sequenceNumber);
}

bool ZULInstallSoftwareGuideViewController::canGoPrevious()
{
    return !m_isProgressMode && ZULAdvancedMultiPageProgressWebViewController::canGoPrevious();
}

bool ZULInstallSoftwareGuideViewController::canGoNext()
{
    if (m_isProgressMode)
        return m_isInstallFinished;
    return ZULAdvancedMultiPageProgressWebViewController::canGoNext();
}

bool ZULInstallSoftwareGuideViewController::canStashViewController()
{
    return webView() && !webView()->html().empty();
}

unsigned ZULInstallSoftwareGuideViewController::nextSequence()
{
    return caches().isAddSoftwareMode ? 70 : 11;
}

bool ZULInstallSoftwareGuideViewController::shouldGoNext()
{
    if (isSkipView())
        return true;
    if (isSkipMode()) {
        if (m_isInstallFinished)
            return true;
        changeToProgessMode();
        viewControllerDidChange();
        return false;
    }
    if (m_isProgressMode)
        return m_isInstallFinished;
    if (m_isInstallFinished)
        return true;
    if (isLastPage())
        changeToProgessMode();
    else {
        turnForward();
        updateControls(nullptr);
    }
    viewControllerDidChange();
    return false;
}

void ZULInstallSoftwareGuideViewController::changeToProgessMode()
{
    m_isProgressMode = true;
    if (view()) {
        webView()->setHidden(true);
        tabView()->setHidden(true);
        if (auto* area = view()->findView("progressArea"))
            area->setHidden(false);
    }
    updateTitle();
}

void ZULInstallSoftwareGuideViewController::changeToSetupGuideMode()
{
    m_isProgressMode = false;
    if (view()) {
        if (auto* area = view()->findView("progressArea"))
            area->setHidden(true);
        webView()->setHidden(false);
    }
    updateTitle();
}

void ZULInstallSoftwareGuideViewController::updateTitle()
{
    if (m_isProgressMode) {
        setTitle(localizedString("TITLE", section));
        return;
    }
    auto title = webView() ? webView()->title() : std::string();
    setTitle(title.empty() ? localizedString("TITLE", "HardwareSetup") : title);
}

void ZULInstallSoftwareGuideViewController::didFinishLoad(platform::ui::WebView& loaded)
{
    updateTitle();
    ZULAdvancedMultiPageProgressWebViewController::didFinishLoad(loaded);
}

void ZULInstallSoftwareGuideViewController::loadViewDidCall()
{
    ZULAdvancedMultiPageProgressWebViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    if (!hasEntries()) {
        changeToProgessMode();
        m_isInstallFinished = true;
        caches().isNecessarySoftwareInstalled = true;
        showMessage(localizedString("TXT_Nothing_IN", section));
        m_progressIndicator->setIndeterminate(false);
        m_progressIndicator->setMaxValue(1);
        m_progressIndicator->setDoubleValue(1);
        viewControllerDidChange();
        return;
    }
    if (pageIndexSet().empty())
        changeToProgessMode();
    else
        changeToSetupGuideMode();
    if (caches().isNecessarySoftwareInstalled) {
        changeToSetupGuideMode();
        m_isInstallFinished = true;
        return;
    }
    auto settings = QBDebugObjectExtension::shared();
    auto operation = settings.isDebugMode() ? settings.operation(sequenceNumber) : -1;
    if (operation == 0) {
        startProgressIndicatorWithTimeInteral(5);
        return;
    }
    if (operation == 10 || operation == 11) {
        auto package = operation == 10 ? "/Users/Shared/Tallyscan.pkg" : "/Users/Shared/LVTM.pkg";
        if (auto path = platform::SystemRoot::tryResolve(package); path && fs::exists(*path))
            installPackage(path->string());
        installationDidEnd();
        return;
    }
    if (operation >= 0)
        return;
    startAnimation();
    if (!m_workQueue)
        m_workQueue = platform::DispatchQueue::createSerial("install software");
    auto self = std::static_pointer_cast<ZULInstallSoftwareGuideViewController>(shared_from_this());
    auto entries = caches().downloadModels->allModelsInOrder();
    auto total = caches().downloadModels->totalSize();
    m_progressIndicator->setIndeterminate(false);
    m_progressIndicator->setMaxValue(static_cast<double>(total));
    m_progressIndicator->setDoubleValue(0);
    m_workQueue->async([self, entries] {
        self->installEssentialSoftwareModelsAtPaths(entries, [self] {
            platform::DispatchQueue::main()->async([self] { self->installationDidEnd(); });
        });
    });
}

void ZULInstallSoftwareGuideViewController::installationDidEnd()
{
    m_isInstallFinished = true;
    caches().isNecessarySoftwareInstalled = true;
    stopAnimation();
    bool failed = !installFailures().empty();
    if (failed) {
        // The outcome shows in the progress view: a person still reading the guide sees it there too.
        showMessage(failureMessage());
        if (!m_isProgressMode)
            changeToProgessMode();
    }
    // A failure stays on the page until the user has read it.
    if (m_isProgressMode && !failed)
        viewControllerDidFinish();
    else
        viewControllerDidChange();
}

void ZULInstallSoftwareGuideViewController::showMessage(const std::string& text)
{
    setMessageText(text);
    // The progress view's text field is the one under its bar.
    if (auto* field = view() ? dynamic_cast<ZULTextField*>(view()->findView("description")) : nullptr)
        field->setStringValue(text, ZULTextField::defaultStyle);
}

std::string ZULInstallSoftwareGuideViewController::shownMessage()
{
    auto* field = view() ? dynamic_cast<ZULTextField*>(view()->findView("description")) : nullptr;
    return field ? field->stringValue() : std::string();
}

std::vector<std::string> ZULInstallSoftwareGuideViewController::installFailures() const
{
    std::lock_guard lock(m_failuresMutex);
    return m_failures;
}

std::string ZULInstallSoftwareGuideViewController::failureMessage() const
{
    return ZULSoftwareInstallSteps::failureMessage(installFailures());
}

bool ZULInstallSoftwareGuideViewController::shouldGoCancel()
{
    if (!m_isInstallFinished) {
        m_cancelled = true;
        ZULSoftwareInstallSteps::cancel();
    }
    return ZULAdvancedMultiPageProgressWebViewController::shouldGoCancel();
}

void ZULInstallSoftwareGuideViewController::didIndicatorMaxValue(QBProgressIndicator&)
{
    installationDidEnd();
}

void ZULInstallSoftwareGuideViewController::installEssentialSoftwareModelsAtPaths(
    const Entries& entries, const std::function<void()>& completion)
{
    auto self = std::static_pointer_cast<ZULInstallSoftwareGuideViewController>(shared_from_this());
    for (const auto& entry : entries) {
        auto message = ZULDownloadSoftwareViewController::messageWithSoftwareName(localizedString("TXT_Body_IN", section), *entry);
        if (m_cancelled)
            break;
        platform::DispatchQueue::main()->async([self, message] { self->showMessage(message); });
        m_installSoftwareSize = entry->size();
        auto failed = installEntry(*entry);
        if (!failed.empty()) {
            std::lock_guard lock(m_failuresMutex);
            m_failures.push_back(failed);
        }
        m_installCompleteCount += m_installSoftwareSize;
    }
    if (completion)
        completion();
}

std::string ZULInstallSoftwareGuideViewController::installEntry(const ZULSoftwareUpdateModel& entry)
{
    fs::path file = entry.downloadPath();
    auto delegate = std::dynamic_pointer_cast<ZULAuthorizationManagerDelegate>(shared_from_this());
    if (entry.softwareName() == "ManualData")
        return ZULSoftwareInstallSteps::installManualArchive(file, !entry.isLocal());
    if (file.extension() == ".dmg")
        return ZULSoftwareInstallSteps::installDiskImage(file, !entry.isLocal(), delegate);
    if (file.extension() == ".pkg")
        return ZULSoftwareInstallSteps::installPackage(file.string(), delegate);
    return {};
}

std::string ZULInstallSoftwareGuideViewController::installPackage(const std::string& package)
{
    return ZULSoftwareInstallSteps::installPackage(package, std::dynamic_pointer_cast<ZULAuthorizationManagerDelegate>(shared_from_this()));
}

void ZULInstallSoftwareGuideViewController::didReceiveProgress(double percent)
{
    auto value = static_cast<double>(m_installCompleteCount) + percent / 100 * static_cast<double>(m_installSoftwareSize);
    if (m_progressIndicator)
        m_progressIndicator->setDoubleValue(value, 0.5);
}
