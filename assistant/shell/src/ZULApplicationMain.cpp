#include <torvane/ZULApplicationMain.h>

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULViewClasses.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

// A walk through the pages as a user who takes every default would make it: Next whenever it is enabled
// and no sheet is up, the first button of every alert. Each page shown and every message sent to the
// network-setup bundle is printed; the walk ends on a page that ends the connection side (46 to 52), at
// the end of the run, or after traceTimeout.
int ZULApplicationMain::tracePagesRun(ZULMainWindowController& controller)
{
    auto& application = platform::ui::Application::shared();
    ZULMainAreaViewController::setTransitObserver([](const ZULBaseViewController& page) {
        std::cout << "page " << page.sequence() << " " << page.pageClassName() << ": " << page.title() << std::endl;
    });
    ZULNetSetupManager::setMessageObserver([](const std::string& message) { std::cout << "  to bundle: " << message << std::endl; });
    application.setAlertResponder([](const platform::ui::Alert& alert) -> std::optional<int> {
        std::cout << "  alert: " << alert.messageText() << std::endl;
        return platform::ui::ModalResponse::FirstButton;
    });
    application.finishLaunching();
    auto window = controller.window();
    auto ended = [&] {
        auto sequence = ZULSequenceManager::sharedManager()->currentSequence();
        return application.isTerminated() || (sequence >= 46 && sequence <= 52);
    };
    auto presser = platform::RunLoop::main().addRepeatingTimer(traceStepInterval, [&] {
        if (window->isVisible() && !window->attachedSheet() && !ended())
            (void)platform::ui::UserEvents::click(*window, "next");
    });
    bool done = platform::RunLoop::main().runUntil(ended, traceTimeout);
    presser.cancel();
    platform::RunLoop::main().runUntilIdle();
    ZULMainAreaViewController::setTransitObserver({});
    ZULNetSetupManager::setMessageObserver({});
    std::cout << (done ? "end of the walk on page " : "walk stopped on page ")
              << ZULSequenceManager::sharedManager()->currentSequence() << std::endl;
    return done ? 0 : 1;
}

int ZULApplicationMain::run(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv, argv + argc);
    bool dump = false;
    bool tracePages = false;
    for (const auto& argument : arguments) {
        dump = dump || argument == "--dump";
        tracePages = tracePages || argument == "--trace-pages";
    }
    ZULArgumentsManager::setProcessArguments(arguments);
    ZULViewClasses::registerClasses();

    auto& application = platform::ui::Application::shared();
    auto controller = ZULMainWindowController::makeApplicationDelegate();
    if (!controller) {
        std::cerr << "Torvane: the main window cannot be loaded\n";
        return 1;
    }
    if (tracePages)
        return tracePagesRun(*controller);
    if (!dump) {
        application.run();
        return 0;
    }
    application.finishLaunching();
    auto window = controller->window();
    platform::RunLoop::main().runUntil([&] { return application.isTerminated() || window->isVisible(); }, dumpTimeout);
    // Let the first page finish what it posted.
    platform::RunLoop::main().runUntilIdle();
    std::cout << platform::ui::dumpViewTree(*window);
    if (window->isVisible() && !application.isTerminated())
        return 0;
    for (const auto& alert : application.shownAlerts())
        std::cerr << "Torvane: " << alert << '\n';
    return 1;
}
