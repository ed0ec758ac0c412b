#include <torvane/ZULApplicationMain.h>

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULViewClasses.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/ViewTreeDump.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int ZULApplicationMain::run(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv, argv + argc);
    bool dump = false;
    for (const auto& argument : arguments)
        dump = dump || argument == "--dump";
    ZULArgumentsManager::setProcessArguments(arguments);
    ZULViewClasses::registerClasses();

    auto& application = platform::ui::Application::shared();
    auto controller = ZULMainWindowController::makeApplicationDelegate();
    if (!controller) {
        std::cerr << "Torvane: the main window cannot be loaded\n";
        return 1;
    }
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
