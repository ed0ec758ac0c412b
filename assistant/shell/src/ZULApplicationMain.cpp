#include <torvane/ZULApplicationMain.h>

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULViewClasses.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/ViewTreeDump.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int ZULApplicationMain::run(int argc, char** argv)
{
    int status = runModes(std::vector<std::string>(argv, argv + argc));
    finish();
    return status;
}

void ZULApplicationMain::finish()
{
    // Whichever way the run ended (a quit or a dump), the bundle goes before static destruction takes the
    // notification centre and run loop its objects stand in.
    ZULNetSetupManager::releaseSharedBundle();
    platform::RunLoop::main().runUntilIdle();
}

std::shared_ptr<ZULMainWindowController> ZULApplicationMain::prepare(const std::vector<std::string>& arguments)
{
    std::signal(SIGPIPE, SIG_IGN);
    ZULArgumentsManager::setProcessArguments(arguments);
    ZULViewClasses::registerClasses();
    auto controller = ZULMainWindowController::makeApplicationDelegate();
    if (!controller)
        std::cerr << "Torvane: the main window cannot be loaded\n";
    return controller;
}

int ZULApplicationMain::runModes(const std::vector<std::string>& arguments)
{
    bool dump = std::find(arguments.begin(), arguments.end(), "--dump") != arguments.end();
    auto controller = prepare(arguments);
    if (!controller)
        return 1;
    auto& application = platform::ui::Application::shared();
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
