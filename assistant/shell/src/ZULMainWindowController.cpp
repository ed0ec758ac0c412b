#include <torvane/ZULMainWindowController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULAuthorizationManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSplashWindowController.h>

#include <tessel/QBAlert.h>
#include <tessel/QBString.h>

#include <hostprobe/QBFileSystemManager.h>
#include <hostprobe/QBProcessManager.h>
#include <hostprobe/QBSystemNetworkEnvironment.h>
#include <hostprobe/QBSystemPreferenceManager.h>

#include <platform/core/Bundle.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Workspace.h>

using platform::ui::Application;
using platform::ui::TerminateReply;

namespace {

std::string localized(std::string_view key, std::string_view section)
{
    return ZULBaseViewController::localizedString(key, section);
}

std::string mainBundleIdentifier()
{
    auto bundle = platform::Bundle::main();
    return bundle ? bundle->identifier() : std::string();
}

std::string mainBundleString(std::string_view key)
{
    auto bundle = platform::Bundle::main();
    return bundle ? bundle->localizedString(key) : std::string(key);
}

// Runs `work` on the main run loop: at once there, posted from other threads.
void onMain(std::function<void()> work)
{
    auto& main = platform::RunLoop::main();
    if (main.isCurrent())
        work();
    else
        main.post(std::move(work));
}

} // namespace

ZULMainWindowController::~ZULMainWindowController() = default;

std::shared_ptr<ZULMainWindowController> ZULMainWindowController::makeApplicationDelegate()
{
    auto controller = std::make_shared<ZULMainWindowController>();
    if (!controller->window())
        return nullptr;
    Application::shared().setDelegate(controller);
    if (controller->m_mainMenu)
        Application::shared().setMainMenu(controller->m_mainMenu);
    return controller;
}

void ZULMainWindowController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("stepAreaView", m_stepAreaView)
        .bind("mainAreaView", m_mainAreaView)
        .bind("mainMenu", m_mainMenu)
        .action("terminateApplication", [this](platform::ui::UIObject&) { terminateApplication(); });
}

void ZULMainWindowController::windowDidLoad()
{
    m_showAlertWhenTerminate = true;
    m_terminateByUser = false;
    m_forceTerminate = false;
    window()->setDelegate(std::static_pointer_cast<platform::ui::WindowDelegate>(shared_from_this()));
    std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
    std::function<void(platform::ui::Menu&)> validate = [&](platform::ui::Menu& menu) {
        for (const auto& item : menu.items()) {
            item->setValidator([weak](const platform::ui::MenuItem& shown) {
                auto controller = weak.lock();
                return !controller || controller->validateMenuItem(shown);
            });
            if (item->submenu())
                validate(*item->submenu());
        }
    };
    if (m_mainMenu)
        validate(*m_mainMenu);
}

ZULMainWindowController::Requirement ZULMainWindowController::failedRequirement() const
{
    auto application = ZULAppManager::sharedManager();
    bool halvern = application->isHalvernMode();
    auto resources = ZULCDResourceManager::sharedManager();
    auto model = resources ? resources->modelManager() : nullptr;
    if (!model || (mainBundleIdentifier() == linkmereIdentifier && !halvern))
        return ModelData;
    if (!halvern) {
        auto freeSpace = model->freeSpace();
        if (freeSpace > 0
            && QBFileSystemManager::sharedManager()->systemFreeSizeInMB() < static_cast<std::uint64_t>(freeSpace))
            return FreeSpace;
        if (!model->flagComboPKG() && !QBSystemNetworkEnvironment::isNetworkAvailable())
            return Network;
    }
    if (auto minOS = model->minOS(); minOS != 0) {
        auto system = QBSystemPreferenceManager::sharedManager();
        if (system && system->compareOSVersionWithName(static_cast<unsigned long>(minOS)) == -1)
            return OperatingSystem;
    }
    return None;
}

void ZULMainWindowController::applicationWillFinishLaunching(Application& application)
{
    if (QBProcessManager::isAppRunning()) {
        // Launching our own identifier brings the running instance to the front.
        platform::ui::Workspace::shared().launchApplication(mainBundleIdentifier());
        m_launchFailed = true;
        m_showAlertWhenTerminate = false;
        m_forceTerminate = true;
        application.terminate();
        return;
    }
    auto failed = failedRequirement();
    if (failed != None) {
        m_launchFailed = true;
        if (mainBundleIdentifier() == linkmereIdentifier) {
            m_showAlertWhenTerminate = false;
            m_forceTerminate = true;
            application.terminate();
        } else {
            displayMessageWithRequirement(failed);
        }
    }
    window()->orderOut();
}

void ZULMainWindowController::displayMessageWithRequirement(Requirement code)
{
    if (code == None) {
        showStartMenu();
        return;
    }
    std::string title = localized("TITLE", "SystemError");
    std::string message;
    std::string button = localized("BUTTON_OK", "NWSettingButton");
    switch (code) {
    case FreeSpace:
        message = localized("ERR_HDD", "SystemError");
        break;
    case ModelData:
        // The medium cannot be read: the application's own strings.
        title = mainBundleString("SystemError");
        button = mainBundleString("OK");
        break;
    case Network:
        message = localized("ERR_Failed", "WebDownloadError");
        break;
    case OperatingSystem:
        message = localized("ERR_OS", "SystemError");
        break;
    case None:
        break;
    }
    QBAlert::alertWithMessageText(title, message, button, "");
    m_showAlertWhenTerminate = false;
    m_forceTerminate = true;
    Application::shared().terminate();
}

void ZULMainWindowController::applicationDidFinishLaunching(Application& application)
{
    if (m_launchFailed || application.isTerminated())
        return;
    auto manager = ZULAppManager::sharedManager();
    manager->setWindow(window());
    if (auto close = window()->closeButton()) {
        std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
        close->setAction([weak](platform::ui::Control&) {
            if (auto controller = weak.lock())
                controller->cancelButtonDidClick(controller->m_showAlertWhenTerminate);
        });
    }
    localizeMainMenuItem();
    window()->orderOut();
    ZULNetSetupManager::sharedManager();
    showSplashWindow();
}

void ZULMainWindowController::showSplashWindow()
{
    auto settings = QBDebugObjectExtension::shared();
    bool skip = (settings.isDebugMode() && settings.willSkipView(1)) || ZULAppManager::sharedManager()->isHalvernMode();
    if (skip) {
        showStartMenu();
        return;
    }
    m_splash = ZULSplashWindowController::initWithDefaultNib();
    if (auto splash = m_splash->window())
        splash->setFrameOrigin(window()->frame().origin());
    std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
    m_splash->showSplashWindow(splashSeconds, [weak] {
        if (auto controller = weak.lock())
            controller->showStartMenu();
    });
}

void ZULMainWindowController::showStartMenu()
{
    if (ZULAppManager::sharedManager()->isHalvernMode())
        initializeClass();
    else
        installHelperTool();
}

void ZULMainWindowController::forceQuit()
{
    std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
    onMain([weak] {
        auto controller = weak.lock();
        if (!controller)
            return;
        controller->m_showAlertWhenTerminate = false;
        controller->m_forceTerminate = true;
        Application::shared().terminate();
    });
}

void ZULMainWindowController::quitAfterHelperStep(const std::optional<platform::Error>& error)
{
    if (error) {
        forceQuit();
        return;
    }
    std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
    ZULAuthorizationManager::sharedManager()->preflight([weak](std::optional<platform::Error>) {
        // The pre-flight's result does not matter: the run goes on.
        onMain([weak] {
            if (auto controller = weak.lock())
                controller->initializeClass();
        });
    });
}

void ZULMainWindowController::installHelperTool()
{
    auto settings = QBDebugObjectExtension::shared();
    auto authorization = ZULAuthorizationManager::sharedManager();
    if (settings.isDebugMode() && !settings.requestAuthorization() && authorization->isHelperToolExist()) {
        initializeClass();
        return;
    }
    std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
    auto system = QBSystemPreferenceManager::sharedManager();
    bool helperService = (!system || system->compareOSVersionWithName(11) != -1)
        && !(settings.isDebugMode() && settings.useLegacyAuthentication());
    if (helperService) {
        authorization->installHelperTool([weak, authorization](std::optional<platform::Error> error) {
            auto controller = weak.lock();
            if (!controller)
                return;
            controller->quitAfterHelperStep(error);
            if (error)
                return;
            authorization->getVersion([weak](std::optional<std::string> version, std::optional<platform::Error>) {
                if (auto controller = weak.lock(); controller && !version)
                    controller->forceQuit();
            });
        });
        return;
    }
    authorization->authorizationRights([weak](std::optional<platform::Error> error) {
        if (auto controller = weak.lock())
            controller->quitAfterHelperStep(error);
    });
}

void ZULMainWindowController::initializeClass()
{
    std::weak_ptr<ZULMainWindowController> weak = shared_from_this();
    platform::RunLoop::main().post([weak] {
        auto controller = weak.lock();
        if (!controller || Application::shared().isTerminated())
            return;
        auto& self = *controller;
        bool halvern = ZULAppManager::sharedManager()->isHalvernMode();
        auto delegate = std::static_pointer_cast<ZULMainAreaViewControllerDelegate>(controller);
        if (!halvern) {
            self.m_stepArea = ZULStepAreaViewController::initWithDefaultNib();
            if (auto stepView = self.m_stepArea->view())
                self.m_stepAreaView->addSubview(stepView);
        }
        self.m_mainArea = ZULMainAreaViewController::initWithDelegate(delegate);
        if (auto mainView = self.m_mainArea->view())
            self.m_mainAreaView->addSubview(mainView);
        if (halvern)
            self.changeToHalvernMode();

        auto settings = QBDebugObjectExtension::shared();
        std::string title = halvern ? "Linkmere Setup" : localized("Caption", "Main");
        if (settings.isDebugMode())
            title += " (Test Mode)";
        self.window()->setTitle(title);
        ZULAppManager::sharedManager()->setWindowVisible(true);
        self.m_showAlertWhenTerminate = true;
        if (settings.isDebugMode() && settings.loggingWithGoogleAnalytics())
            ZULGoogleAnalyticsManager::sharedManager()->setIsGAEnabled(true);
    });
}

void ZULMainWindowController::changeToHalvernMode()
{
    auto w = window()->frame();
    auto s = m_stepAreaView->frame();
    auto m = m_mainAreaView->frame();
    double c = m_mainArea && m_mainArea->contentView() ? m_mainArea->contentView()->frame().y : 0;
    window()->setFrame({ w.x, w.y, w.width - s.width, w.height - c }, true, true);
    m_mainAreaView->setFrame({ 0, m.y - c, m.width, m.height });
}

void ZULMainWindowController::localizeMainMenuItem()
{
    if (!m_mainMenu)
        return;
    auto applicationName = ZULAppManager::sharedManager()->applicationName();
    // A title the string table lacks stays as the layout gives it.
    auto translate = [&](const std::string& key) {
        auto text = localized(key, "MainManuItem");
        if (text.empty())
            return key;
        QBString::replaceOccurrencesOfStringInTarget(text, "%@", applicationName);
        return text;
    };
    const auto& items = m_mainMenu->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& submenu = items[i]->submenu();
        if (!submenu)
            continue;
        if (i > 0)
            submenu->setTitle(translate(items[i]->title()));
        for (const auto& item : submenu->items()) {
            if (!item->isSeparator())
                item->setTitle(translate(item->title()));
        }
    }
}

std::shared_ptr<ZULBaseViewController> ZULMainWindowController::currentPage() const
{
    return m_mainArea ? m_mainArea->contentViewController() : nullptr;
}

bool ZULMainWindowController::hasSheet()
{
    return window() && window()->attachedSheet() != nullptr;
}

TerminateReply ZULMainWindowController::applicationShouldTerminate(Application&)
{
    auto askOrNow = [this] {
        if (!m_showAlertWhenTerminate)
            return TerminateReply::Now;
        long answer = QBAlert::alertWithMessageText(
            localized("DLG_Cancel", "Main"), "", localized("BTN_Yes", "ButtonText"), localized("BTN_No", "ButtonText"));
        return answer == QBAlert::defaultButtonResponse ? TerminateReply::Now : TerminateReply::Cancel;
    };
    TerminateReply reply;
    auto page = currentPage();
    if (m_terminateByUser)
        reply = askOrNow();
    else if (page && page->canCancel() && !hasSheet())
        reply = askOrNow();
    else
        reply = ((page && page->isUnrecoverable()) || m_forceTerminate) ? TerminateReply::Now : TerminateReply::Cancel;
    m_terminateByUser = false;
    return reply;
}

void ZULMainWindowController::applicationWillTerminate(Application&)
{
    ZULNetSetupManager::releaseSharedBundle();
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode() && !settings.uninstallHelperToolWhenTerminated())
        return;
    auto authorization = ZULAuthorizationManager::sharedManager();
    if (authorization->isHelperToolExist())
        authorization->uninstallHelperTool([](std::optional<platform::Error>) {});
}

void ZULMainWindowController::windowWillClose(platform::ui::Window&)
{
    m_showAlertWhenTerminate = false;
}

bool ZULMainWindowController::validateMenuItem(const platform::ui::MenuItem& item)
{
    if (item.actionName() != "terminateApplication")
        return true;
    auto page = currentPage();
    return page && page->canCancel() && !hasSheet();
}

void ZULMainWindowController::terminateApplication()
{
    m_terminateByUser = true;
    auto page = currentPage();
    m_showAlertWhenTerminate = page ? page->showAlertWhenTerminate() : m_showAlertWhenTerminate;
    Application::shared().terminate();
}

void ZULMainWindowController::cancelButtonDidClick(bool showAlertWhenTerminate)
{
    m_terminateByUser = true;
    m_showAlertWhenTerminate = showAlertWhenTerminate;
    Application::shared().terminate();
}

void ZULMainWindowController::nextButtonDidClick(platform::ui::UIObject*)
{
    if (ZULSequenceManager::sharedManager()->currentSequence() != 71)
        return;
    m_forceTerminate = true;
    m_showAlertWhenTerminate = false;
    Application::shared().terminate();
}

void ZULMainWindowController::updateControls(platform::ui::UIObject*)
{
    if (m_stepArea)
        m_stepArea->updateControls();
}
