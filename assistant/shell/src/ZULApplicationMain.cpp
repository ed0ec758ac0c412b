#include <torvane/ZULApplicationMain.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULShownContentCheck.h>
#include <torvane/ZULViewClasses.h>

#include <platform/core/Clock.h>
#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Button.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A walk through the pages as a user who takes every default would make it: the test page printed, Next
// whenever it is enabled, no sheet is up and the page awaits no answer, the first button of every alert,
// and on a sheet its first row and its right-hand button (the list of printers found on the choice of
// connection is cancelled when the settings chose the connection). Each page shown and every message sent
// to the network-setup bundle is printed; the walk ends on a page that ends the connection side (46 to
// 52), at the end of the run, or after traceTimeout. Every page, sheet and alert is looked at as a person
// would: an empty body or a blank button is printed and fails the walk.
namespace {

// What one look at the shown page came to.
enum class Kept { NotYet, Same, Differs };

// Keeps the window as drawn on the screen and checks it against the kit's outline, without waiting: a
// window the screen has not caught up with yet is NotYet, to be tried again after the next pass.
Kept keepShownPage(platform::ui::Window& window, const std::filesystem::path& folder, std::int64_t sequence)
{
    auto* backend = platform::ui::Backend::current();
    if (!backend)
        return Kept::Same;
    auto shown = backend->shownOutline(window);
    if (!shown)
        return shown.error().code() == platform::ui::Backend::NotShown ? Kept::NotYet : Kept::Differs;
    auto png = backend->snapshotPNG(window);
    if (!png && png.error().code() == platform::ui::Backend::NotShown)
        return Kept::NotYet;
    auto expected = platform::ui::outlineViewTree(window);
    bool same = *shown == expected;
    if (!same)
        std::cerr << "Torvane: page " << sequence << " is shown as\n" << *shown << "but the kit has\n" << expected;
    if (!png) {
        std::cerr << "Torvane: page " << sequence << ": " << png.error().describe() << '\n';
        return Kept::Differs;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    char name[32];
    std::snprintf(name, sizeof name, "page-%02lld.png", static_cast<long long>(sequence));
    auto written = platform::File::writeAtomically(folder / name, std::string(png->begin(), png->end()));
    if (!written)
        std::cerr << "Torvane: " << written.error().describe() << '\n';
    return same && written ? Kept::Same : Kept::Differs;
}

} // namespace

namespace {

// Prints what a person would find empty; true when nothing was.
bool reportEmptyParts(const std::string& what, const std::vector<std::string>& findings)
{
    for (const auto& finding : findings)
        std::cout << "  EMPTY on " << what << ": " << finding << std::endl;
    return findings.empty();
}

// The page's own area, and every button of the window around it.
std::vector<std::string> emptyPartsOfPage(ZULMainWindowController& controller)
{
    std::vector<std::string> findings;
    auto area = controller.mainAreaViewController();
    auto page = area ? area->contentViewController() : nullptr;
    if (page && page->view())
        findings = ZULShownContentCheck::emptyParts(*page->view());
    auto window = controller.window();
    if (window && window->contentView())
        for (auto& finding : ZULShownContentCheck::emptyParts(*window->contentView()))
            if (finding.rfind("blank button", 0) == 0 && std::find(findings.begin(), findings.end(), finding) == findings.end())
                findings.push_back(finding);
    return findings;
}

// A page that keeps Next off until a box is ticked (the licence's "I agree") gets its first box ticked,
// as a person going on would.
void tickFirstCheckBox(platform::ui::Window& window, platform::ui::View& area)
{
    std::function<platform::ui::Button*(platform::ui::View&)> find = [&](platform::ui::View& view) -> platform::ui::Button* {
        if (view.isHidden())
            return nullptr;
        if (auto* box = dynamic_cast<platform::ui::Button*>(&view);
            box && box->isCheckBox() && box->state() == platform::ui::ControlState::Off && !box->identifier().empty())
            return box;
        for (const auto& child : view.childViews())
            if (auto* found = child ? find(*child) : nullptr)
                return found;
        return nullptr;
    };
    if (auto* box = find(area))
        (void)platform::ui::UserEvents::click(window, box->identifier());
}

// A sheet answered as a person taking the defaults would: the first row of its list chosen when none
// is, then its right-hand button when that can be clicked.
void answerSheet(platform::ui::Window& sheet)
{
    std::function<platform::ui::TableView*(platform::ui::View&)> findTable = [&](platform::ui::View& view) -> platform::ui::TableView* {
        if (auto* table = dynamic_cast<platform::ui::TableView*>(&view); table && !table->isHidden())
            return table;
        for (const auto& child : view.childViews())
            if (auto* found = child ? findTable(*child) : nullptr)
                return found;
        return nullptr;
    };
    if (auto* table = sheet.contentView() ? findTable(*sheet.contentView()) : nullptr; table && table->selectedRow() < 0
        && table->numberOfRows() > 0 && !table->identifier().empty() && !table->columns().empty())
        (void)platform::ui::UserEvents::clickTableCell(sheet, table->identifier(), 0, table->columns().front()->identifier());
    (void)platform::ui::UserEvents::click(sheet, "right");
}

// What a person does on a page before going on: on the test-print page, print the test page and wait
// for the printing to end (its button is on again).
struct PageAction {
    std::int64_t sequence;
    const char* button;
};
constexpr PageAction pageActions[] = { { 60, "print" } };

// True while the page's action keeps the walk on it: the button is clicked once, and the walk waits until
// it can be clicked again.
bool pageActionRuns(platform::ui::Window& window, std::int64_t sequence, std::set<std::int64_t>& done)
{
    for (const auto& action : pageActions) {
        if (action.sequence != sequence)
            continue;
        auto* button = window.findView(action.button);
        if (!done.contains(sequence)) {
            if (!button || !platform::ui::UserEvents::click(window, action.button))
                return false;
            std::cout << "  clicked: " << action.button << std::endl;
            done.insert(sequence);
            return true;
        }
        auto* control = dynamic_cast<platform::ui::Button*>(button);
        return control && !control->isHidden() && !control->isEnabled();
    }
    return false;
}

} // namespace

int ZULApplicationMain::tracePagesRun(ZULMainWindowController& controller, const std::filesystem::path& screenshots,
    bool toCompletion, bool backFromError)
{
    auto& application = platform::ui::Application::shared();
    bool nothingEmpty = true;
    auto timeout = toCompletion ? journeyTimeout : traceTimeout;
    ZULMainAreaViewController::setTransitObserver([](const ZULBaseViewController& page) {
        std::cout << "page " << page.sequence() << " " << page.pageClassName() << ": " << page.title() << std::endl;
    });
    ZULNetSetupManager::setMessageObserver([](const std::string& message) { std::cout << "  to bundle: " << message << std::endl; });
    application.setAlertResponder([&nothingEmpty](const platform::ui::Alert& alert) -> std::optional<int> {
        std::cout << "  alert: " << alert.messageText() << std::endl;
        nothingEmpty = reportEmptyParts("an alert", ZULShownContentCheck::emptyParts(alert)) && nothingEmpty;
        return platform::ui::ModalResponse::FirstButton;
    });
    // A page that goes on by itself waits until it was kept.
    std::set<std::int64_t> kept;
    if (!screenshots.empty())
        ZULMainAreaViewController::setFinishGate(
            [&kept](const ZULBaseViewController& page) { return kept.contains(page.sequence()); });
    application.finishLaunching();
    auto window = controller.window();
    // With --back-from-error an error page is left by Back, page after page, back to the choice of connection.
    constexpr std::int64_t choicePage = 11;
    std::optional<std::int64_t> wentBackFrom;
    auto ended = [&] {
        auto sequence = ZULSequenceManager::sharedManager()->currentSequence();
        if (application.isTerminated())
            return true;
        if (wentBackFrom)
            return sequence == choicePage;
        if (sequence >= 46 && sequence <= 51)
            return !backFromError;
        return toCompletion ? sequence == 67 : sequence == 52;
    };
    bool shownAsTheKit = true;
    // The page being waited for on the screen, and since when.
    std::optional<std::pair<std::int64_t, platform::Clock::TimePoint>> waiting;
    // Between two passes of the loop, never inside one, so the page cannot change under the look at it.
    auto keepPage = [&] {
        if (screenshots.empty() || !window->isVisible() || window->attachedSheet())
            return;
        auto sequence = ZULSequenceManager::sharedManager()->currentSequence();
        if (kept.contains(sequence))
            return;
        auto now = platform::Clock::current().now();
        if (!waiting || waiting->first != sequence)
            waiting.emplace(sequence, now);
        auto result = keepShownPage(*window, screenshots, sequence);
        if (result == Kept::NotYet && now - waiting->second < dumpTimeout)
            return;
        if (result == Kept::NotYet)
            std::cerr << "Torvane: page " << sequence << " did not reach the screen\n";
        shownAsTheKit = shownAsTheKit && result == Kept::Same;
        kept.insert(sequence);
        if (auto area = controller.mainAreaViewController())
            area->finishHeldPage();
    };
    std::set<std::int64_t> looked;
    std::set<const platform::ui::Window*> sheetsLooked;
    std::set<std::int64_t> actionsDone;
    auto presser = platform::RunLoop::main().addRepeatingTimer(traceStepInterval, [&] {
        if (!window->isVisible() || ended())
            return;
        auto sequence = ZULSequenceManager::sharedManager()->currentSequence();
        if (auto sheet = window->attachedSheet()) {
            if (sheetsLooked.insert(sheet.get()).second && sheet->contentView())
                nothingEmpty = reportEmptyParts("a sheet of page " + std::to_string(sequence),
                                   ZULShownContentCheck::emptyParts(*sheet->contentView()))
                    && nothingEmpty;
            // The printers already on the network are offered on the choice of connection; a walk whose
            // settings chose how to connect sets that connection up instead.
            if (sequence == choicePage && QBDebugObjectExtension::shared().result(choicePage) != -1 && sheet->findView("printers"))
                (void)platform::ui::UserEvents::click(*sheet, "left");
            else
                answerSheet(*sheet);
            return;
        }
        if (!screenshots.empty() && !kept.contains(sequence))
            return;
        auto area = controller.mainAreaViewController();
        auto page = area ? area->contentViewController() : nullptr;
        if (page && page->view() && !ZULShownContentCheck::isSettled(*page->view()))
            return;
        if (looked.insert(sequence).second)
            nothingEmpty = reportEmptyParts("page " + std::to_string(sequence), emptyPartsOfPage(controller)) && nothingEmpty;
        if (backFromError && (wentBackFrom || (sequence >= 46 && sequence <= 51))) {
            if (platform::ui::UserEvents::click(*window, "back") && !wentBackFrom)
                wentBackFrom = sequence;
            return;
        }
        // A list of printers found comes on the bundle's own clock, before or after the search's sheet
        // has ended; a person reading the page sees it either way.
        if (page && page->isAwaitingAnswer())
            return;
        if (pageActionRuns(*window, sequence, actionsDone))
            return;
        if (page && page->view() && !page->canGoNext())
            tickFirstCheckBox(*window, *page->view());
        (void)platform::ui::UserEvents::click(*window, "next");
    });
    bool done = platform::RunLoop::main().runUntil(
        [&] {
            keepPage();
            return ended();
        },
        timeout);
    presser.cancel();
    platform::RunLoop::main().runUntilIdle();
    // The page the walk ends on is kept and looked at too.
    auto last = ZULSequenceManager::sharedManager()->currentSequence();
    if (done && !application.isTerminated() && looked.insert(last).second) {
        platform::RunLoop::main().runUntil(
            [&] {
                auto area = controller.mainAreaViewController();
                auto page = area ? area->contentViewController() : nullptr;
                return !page || !page->view() || ZULShownContentCheck::isSettled(*page->view());
            },
            dumpTimeout);
        nothingEmpty = reportEmptyParts("page " + std::to_string(last), emptyPartsOfPage(controller)) && nothingEmpty;
    }
    if (done && !screenshots.empty() && !application.isTerminated())
        platform::RunLoop::main().runUntil(
            [&] {
                keepPage();
                return kept.contains(last) || !window->isVisible();
            },
            timeout);
    ZULMainAreaViewController::setTransitObserver({});
    ZULMainAreaViewController::setFinishGate({});
    ZULNetSetupManager::setMessageObserver({});
    std::cout << (done ? "end of the walk on page " : "walk stopped on page ")
              << ZULSequenceManager::sharedManager()->currentSequence() << std::endl;
    return done && shownAsTheKit && nothingEmpty ? 0 : 1;
}

int ZULApplicationMain::run(int argc, char** argv)
{
    int status = runModes(argc, argv);
    // Whichever way the run ended (a quit, the end of a walk or a dump), the bundle goes before static
    // destruction takes the notification centre and run loop its objects stand in.
    ZULNetSetupManager::releaseSharedBundle();
    platform::RunLoop::main().runUntilIdle();
    return status;
}

int ZULApplicationMain::runModes(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv, argv + argc);
    bool dump = false;
    bool tracePages = false;
    bool toCompletion = false;
    bool backFromError = false;
    std::filesystem::path screenshots;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        dump = dump || arguments[i] == "--dump";
        tracePages = tracePages || arguments[i] == "--trace-pages";
        toCompletion = toCompletion || arguments[i] == "--to-completion";
        backFromError = backFromError || arguments[i] == "--back-from-error";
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
        return tracePagesRun(*controller, screenshots, toCompletion, backFromError);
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
