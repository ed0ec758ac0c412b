// The frame of the setup assistant: the application delegate that owns the main window, the launch
// checks and their system-error alerts, the splash, the helper installation before the first page,
// the step area and the main area, and the quit policy.
//
// Launch: applicationWillFinishLaunching() makes the checks (another instance, the medium's model data,
// free space, a network, the OS version; the external-caller mode skips the space and network checks)
// and hides the window; a failure shows its alert and quits without asking. Then the network-setup
// client is made, the splash shows for 2 seconds, the helper is installed and pre-flighted, and
// initializeClass() builds the areas and shows the window with the first page. The external-caller mode
// has no splash, no helper installation and no step area. Quitting asks for confirmation unless the
// page is unrecoverable, the quit is forced or the run reached sequence 71. Main thread only; helper
// replies from other threads are posted to the main run loop.
#pragma once

#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULStepAreaViewController.h>

#include <platform/core/Error.h>
#include <platform/ui/Application.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MenuItem.h>
#include <platform/ui/Window.h>
#include <platform/ui/WindowController.h>

#include <memory>
#include <optional>

class ZULSplashWindowController;

class ZULMainWindowController : public platform::ui::WindowController,
                                public platform::ui::ApplicationDelegate,
                                public platform::ui::WindowDelegate,
                                public ZULMainAreaViewControllerDelegate,
                                public std::enable_shared_from_this<ZULMainWindowController> {
public:
    static constexpr unsigned splashSeconds = 2;
    static constexpr const char* linkmereIdentifier = "com.norvo.linkmere.setup";

    // Requirement codes of the system-error alert.
    enum Requirement : unsigned { None = 0, FreeSpace = 1, ModelData = 2, Network = 3, OperatingSystem = 4 };

    ZULMainWindowController()
        : WindowController("ZULMainWindow")
    {
    }
    ~ZULMainWindowController() override;

    // Loads the window and becomes the application's delegate.
    static std::shared_ptr<ZULMainWindowController> makeApplicationDelegate();

    void applicationWillFinishLaunching(platform::ui::Application&) override;
    void applicationDidFinishLaunching(platform::ui::Application&) override;
    platform::ui::TerminateReply applicationShouldTerminate(platform::ui::Application&) override;
    void applicationWillTerminate(platform::ui::Application&) override;
    void windowWillClose(platform::ui::Window&) override;
    bool validateMenuItem(const platform::ui::MenuItem& item);

    void terminateApplication();
    // The main area's Cancel, the window's close button.
    void cancelButtonDidClick(bool showAlertWhenTerminate) override;
    void nextButtonDidClick(platform::ui::UIObject* sender) override;
    void previousButtonDidClick(platform::ui::UIObject*) override { }
    void skipButtonDidClick(platform::ui::UIObject*) override { }
    void updateControls(platform::ui::UIObject* sender) override;

    // The first failing launch check, None when all pass.
    Requirement failedRequirement() const;
    void displayMessageWithRequirement(Requirement code);
    void showSplashWindow();
    void showStartMenu();
    void installHelperTool();
    void initializeClass();
    void changeToHalvernMode();
    void localizeMainMenuItem();

    bool showAlertWhenTerminate() const { return m_showAlertWhenTerminate; }
    bool terminateByUser() const { return m_terminateByUser; }
    bool forceTerminate() const { return m_forceTerminate; }
    const std::shared_ptr<ZULStepAreaViewController>& stepAreaViewController() const { return m_stepArea; }
    const std::shared_ptr<ZULMainAreaViewController>& mainAreaViewController() const { return m_mainArea; }
    const std::shared_ptr<ZULSplashWindowController>& splashWindowController() const { return m_splash; }
    const std::shared_ptr<platform::ui::View>& stepAreaView() const { return m_stepAreaView; }
    const std::shared_ptr<platform::ui::View>& mainAreaView() const { return m_mainAreaView; }
    const std::shared_ptr<platform::ui::Menu>& mainMenu() const { return m_mainMenu; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    // Quits at once, without asking; from another thread the quit is posted to the main run loop.
    void forceQuit();
    void quitAfterHelperStep(const std::optional<platform::Error>& error);
    std::shared_ptr<ZULBaseViewController> currentPage() const;
    bool hasSheet();

    std::shared_ptr<platform::ui::View> m_stepAreaView;
    std::shared_ptr<platform::ui::View> m_mainAreaView;
    std::shared_ptr<platform::ui::Menu> m_mainMenu;
    std::shared_ptr<ZULStepAreaViewController> m_stepArea;
    std::shared_ptr<ZULMainAreaViewController> m_mainArea;
    std::shared_ptr<ZULSplashWindowController> m_splash;
    bool m_showAlertWhenTerminate = true;
    bool m_terminateByUser = false;
    bool m_forceTerminate = false;
    bool m_launchFailed = false;
};
