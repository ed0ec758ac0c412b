#include <torvane/ZULApplicationMain.h>

#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULViewClasses.h>

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Application.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

// A walk through the pages as a user who takes every default would make it: Next whenever it is enabled
// and no sheet is up, the first button of every alert. Each page shown and every message sent to the
// network-setup bundle is printed; the walk ends on a page that ends the connection side (46 to 52), at
// the end of the run, or after traceTimeout.
namespace {

// Keeps the window as drawn on the screen, once, and checks it against the kit's outline. False when the
// screen shows something else.
bool keepShownPage(platform::ui::Window& window, const std::filesystem::path& folder, std::int64_t sequence)
{
    auto* backend = platform::ui::Backend::current();
    if (!backend)
        return true;
    auto drawn = [&] { return backend->shownOutline(window).hasValue(); };
    if (!platform::RunLoop::main().runUntil(drawn, ZULApplicationMain::dumpTimeout)) {
        std::cerr << "Torvane: page " << sequence << " did not reach the screen\n";
        return false;
    }
    auto shown = backend->shownOutline(window);
    auto expected = platform::ui::outlineViewTree(window);
    bool same = shown && *shown == expected;
    if (!same)
        std::cerr << "Torvane: page " << sequence << " is shown as\n" << (shown ? *shown : shown.error().describe()) << "but the kit has\n" << expected;
    auto png = backend->snapshotPNG(window);
    for (int attempt = 0; !png && png.error().code() == platform::ui::Backend::NotShown && attempt < 2; ++attempt) {
        platform::RunLoop::main().runUntil(drawn, ZULApplicationMain::dumpTimeout);
        png = backend->snapshotPNG(window);
    }
    if (!png) {
        std::cerr << "Torvane: page " << sequence << ": " << png.error().describe() << '\n';
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    char name[32];
    std::snprintf(name, sizeof name, "page-%02lld.png", static_cast<long long>(sequence));
    auto written = platform::File::writeAtomically(folder / name, std::string(png->begin(), png->end()));
    if (!written)
        std::cerr << "Torvane: " << written.error().describe() << '\n';
    return same && written;
}

} // namespace

int ZULApplicationMain::tracePagesRun(ZULMainWindowController& controller, const std::filesystem::path& screenshots)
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
    std::set<std::int64_t> kept;
    bool shownAsTheKit = true;
    auto presser = platform::RunLoop::main().addRepeatingTimer(traceStepInterval, [&] {
        if (!window->isVisible() || window->attachedSheet() || ended())
            return;
        auto sequence = ZULSequenceManager::sharedManager()->currentSequence();
        if (!screenshots.empty() && kept.insert(sequence).second)
            shownAsTheKit = keepShownPage(*window, screenshots, sequence) && shownAsTheKit;
        (void)platform::ui::UserEvents::click(*window, "next");
    });
    bool done = platform::RunLoop::main().runUntil(ended, traceTimeout);
    presser.cancel();
    platform::RunLoop::main().runUntilIdle();
    ZULMainAreaViewController::setTransitObserver({});
    ZULNetSetupManager::setMessageObserver({});
    std::cout << (done ? "end of the walk on page " : "walk stopped on page ")
              << ZULSequenceManager::sharedManager()->currentSequence() << std::endl;
    return done && shownAsTheKit ? 0 : 1;
}

int ZULApplicationMain::run(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv, argv + argc);
    bool dump = false;
    bool tracePages = false;
    std::filesystem::path screenshots;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        dump = dump || arguments[i] == "--dump";
        tracePages = tracePages || arguments[i] == "--trace-pages";
        if (arguments[i] == "--screenshots" && i + 1 < arguments.size())
            screenshots = arguments[i + 1];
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
        return tracePagesRun(*controller, screenshots);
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
