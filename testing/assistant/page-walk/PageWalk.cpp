#include <testing/assistant/PageWalk.h>

#include <testing/assistant/ShownContentCheck.h>
#include <testing/assistant/WalkedNetSetupManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULMainAreaViewController.h>
#include <torvane/ZULMainContentView.h>
#include <torvane/ZULMainWindowController.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/core/Clock.h>
#include <platform/core/File.h>
#include <platform/core/Opener.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Button.h>
#include <platform/ui/ClassRegistry.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The choice of connection, and the pages that end the connection side.
constexpr std::int64_t choicePage = 11;
constexpr std::int64_t firstErrorPage = 46;
constexpr std::int64_t lastErrorPage = 51;
constexpr std::int64_t connectedPage = 52;
// The pages that drive the network-setup bundle.
constexpr std::int64_t firstConnectionPage = 37;
constexpr std::int64_t lastConnectionPage = 45;

// What hears a view joining a page container: the walk, while it runs.
std::function<void(platform::ui::View& container, platform::ui::View& added)> containerListener;

// The layouts' page container, telling the walk of each view added to it.
class WalkedContentView : public ZULMainContentView {
public:
    using ZULMainContentView::ZULMainContentView;

    void didAddSubview(platform::ui::View& subview) override
    {
        if (containerListener)
            containerListener(*this, subview);
    }
};

// The delegate of each page shown: it passes everything on to the main area, except that the finish of
// a page not yet kept waits for release().
class PageHolder : public ZULBaseViewControllerDelegate {
public:
    using MayGo = std::function<bool(const ZULBaseViewController&)>;

    PageHolder(std::weak_ptr<ZULMainAreaViewController> area, MayGo mayGo)
        : m_area(std::move(area))
        , m_mayGo(std::move(mayGo))
    {
    }
    void viewControllerDidChange(ZULBaseViewController& page) override
    {
        if (auto area = m_area.lock())
            area->viewControllerDidChange(page);
    }
    void viewControllerDidFinish(ZULBaseViewController& page) override
    {
        auto area = m_area.lock();
        if (!area)
            return;
        if (m_mayGo && &page == area->contentViewController().get() && !m_mayGo(page)) {
            m_held = area->contentViewController();
            return;
        }
        area->viewControllerDidFinish(page);
    }
    // Goes on from the page whose finish was held, if it is still shown.
    void release()
    {
        auto held = std::exchange(m_held, {}).lock();
        auto area = m_area.lock();
        if (held && area && held == area->contentViewController())
            area->viewControllerDidFinish(*held);
    }

private:
    std::weak_ptr<ZULMainAreaViewController> m_area;
    MayGo m_mayGo;
    std::weak_ptr<ZULBaseViewController> m_held;
};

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
        std::cerr << "walk: page " << sequence << " is shown as\n" << *shown << "but the kit has\n" << expected;
    if (!png) {
        std::cerr << "walk: page " << sequence << ": " << png.error().describe() << '\n';
        return Kept::Differs;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    char name[32];
    std::snprintf(name, sizeof name, "page-%02lld.png", static_cast<long long>(sequence));
    auto written = platform::File::writeAtomically(folder / name, std::string(png->begin(), png->end()));
    if (!written)
        std::cerr << "walk: " << written.error().describe() << '\n';
    return same && written ? Kept::Same : Kept::Differs;
}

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
        findings = ShownContentCheck::emptyParts(*page->view());
    auto window = controller.window();
    if (window && window->contentView())
        for (auto& finding : ShownContentCheck::emptyParts(*window->contentView()))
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

// A sheet cancelled as a person would: its Cancel button (on a list of printers the left-hand one).
void cancelSheet(platform::ui::Window& sheet)
{
    auto* cancel = dynamic_cast<platform::ui::Button*>(sheet.findView("cancel"));
    bool own = cancel && !cancel->isHidden();
    std::cout << "  cancelled: a sheet" << std::endl;
    (void)platform::ui::UserEvents::click(sheet, own ? "cancel" : "left");
}

// The desktop of the walk: it tells every address it is handed and shows none (a web browser has no place
// in a walk), answering as the desktop would.
class WalkOpener final : public platform::Opener {
public:
    bool open(const platform::URL& url, NotOpened) override
    {
        std::cout << "  to the desktop: " << url.toString() << std::endl;
        return platform::RecordingOpener::desktopAnswer(url);
    }
};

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

std::int64_t currentSequence()
{
    return ZULSequenceManager::sharedManager()->currentSequence();
}

} // namespace

void PageWalk::registerClasses()
{
    platform::ui::ClassRegistry::shared().add<WalkedContentView>("ZULMainContentView", "View");
}

int PageWalk::run(ZULMainWindowController& controller, const Options& options)
{
    auto& application = platform::ui::Application::shared();
    bool nothingEmpty = true;
    auto timeout = options.toCompletion ? journeyTimeout : traceTimeout;
    const auto& screenshots = options.screenshots;

    auto client = WalkedNetSetupManager::initWithBundlePath(ZULNetSetupManager::wispelBundlePath(),
        [](const std::string& message) { std::cout << "  to bundle: " << message << std::endl; });
    ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(client);
    platform::ScopedOpener desktop(std::make_shared<WalkOpener>());

    // A page that goes on by itself waits until it was kept.
    std::set<std::int64_t> kept;
    std::shared_ptr<PageHolder> holder;
    containerListener = [&](platform::ui::View& container, platform::ui::View& added) {
        auto area = controller.mainAreaViewController();
        auto page = area ? area->contentViewController() : nullptr;
        if (!page || area->contentView().get() != &container || page->view().get() != &added)
            return;
        std::cout << "page " << page->sequence() << " " << page->pageClassName() << ": " << page->title() << std::endl;
        if (!holder)
            holder = std::make_shared<PageHolder>(area, screenshots.empty() ? PageHolder::MayGo {} : [&kept](const ZULBaseViewController& shown) {
                return kept.contains(shown.sequence());
            });
        page->setDelegate(holder);
    };
    application.setAlertResponder([&nothingEmpty](const platform::ui::Alert& alert) -> std::optional<int> {
        std::cout << "  alert: " << alert.messageText() << std::endl;
        nothingEmpty = reportEmptyParts("an alert", ShownContentCheck::emptyParts(alert)) && nothingEmpty;
        return platform::ui::ModalResponse::FirstButton;
    });
    application.finishLaunching();
    auto window = controller.window();
    std::optional<std::int64_t> wentBackFrom;
    auto ended = [&] {
        auto sequence = currentSequence();
        if (application.isTerminated())
            return true;
        if (wentBackFrom)
            return sequence == choicePage;
        if (sequence >= firstErrorPage && sequence <= lastErrorPage)
            return !options.backFromError;
        // To completion, only the end of the run ends the walk.
        return !options.toCompletion && sequence == connectedPage;
    };
    bool shownAsTheKit = true;
    // The page being waited for on the screen, and since when.
    std::optional<std::pair<std::int64_t, platform::Clock::TimePoint>> waiting;
    // Between two passes of the loop, never inside one, so the page cannot change under the look at it.
    auto keepPage = [&] {
        if (screenshots.empty() || !window->isVisible() || window->attachedSheet())
            return;
        auto sequence = currentSequence();
        if (kept.contains(sequence))
            return;
        auto now = platform::Clock::current().now();
        if (!waiting || waiting->first != sequence)
            waiting.emplace(sequence, now);
        auto result = keepShownPage(*window, screenshots, sequence);
        if (result == Kept::NotYet && now - waiting->second < screenTimeout)
            return;
        if (result == Kept::NotYet)
            std::cerr << "walk: page " << sequence << " did not reach the screen\n";
        shownAsTheKit = shownAsTheKit && result == Kept::Same;
        kept.insert(sequence);
        if (holder)
            holder->release();
    };
    std::set<std::int64_t> looked;
    std::set<const platform::ui::Window*> sheetsLooked;
    std::set<const platform::ui::Window*> sheetsCancelled;
    std::set<std::int64_t> actionsDone;
    auto presser = platform::RunLoop::main().addRepeatingTimer(stepInterval, [&] {
        if (!window->isVisible() || ended())
            return;
        auto sequence = currentSequence();
        if (auto sheet = window->attachedSheet()) {
            if (sheetsLooked.insert(sheet.get()).second && sheet->contentView())
                nothingEmpty = reportEmptyParts("a sheet of page " + std::to_string(sequence),
                                   ShownContentCheck::emptyParts(*sheet->contentView()))
                    && nothingEmpty;
            bool printers = sequence == choicePage && sheet->findView("printers");
            if (printers)
                client->printerListWasOffered();
            // The printers already on the network are offered on the choice of connection; a walk whose
            // settings chose how to connect sets that connection up instead.
            bool cancels = options.cancelConnectionSheets && sequence >= firstConnectionPage && sequence <= lastConnectionPage;
            if (printers && QBDebugObjectExtension::shared().result(choicePage) != -1)
                (void)platform::ui::UserEvents::click(*sheet, "left");
            else if (cancels && sheetsCancelled.insert(sheet.get()).second)
                cancelSheet(*sheet);
            else if (!cancels)
                answerSheet(*sheet);
            return;
        }
        if (!screenshots.empty() && !kept.contains(sequence))
            return;
        auto area = controller.mainAreaViewController();
        auto page = area ? area->contentViewController() : nullptr;
        if (page && page->view() && !ShownContentCheck::isSettled(*page->view()))
            return;
        if (looked.insert(sequence).second)
            nothingEmpty = reportEmptyParts("page " + std::to_string(sequence), emptyPartsOfPage(controller)) && nothingEmpty;
        if (options.backFromError && (wentBackFrom || (sequence >= firstErrorPage && sequence <= lastErrorPage))) {
            if (platform::ui::UserEvents::click(*window, "back") && !wentBackFrom)
                wentBackFrom = sequence;
            return;
        }
        // A list of printers found comes on the bundle's own clock, before or after the search's sheet
        // has ended; a person reading the page sees it either way.
        if (sequence == choicePage && client->awaitsSearch())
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
    auto last = currentSequence();
    if (done && !application.isTerminated() && looked.insert(last).second) {
        platform::RunLoop::main().runUntil(
            [&] {
                auto area = controller.mainAreaViewController();
                auto page = area ? area->contentViewController() : nullptr;
                return !page || !page->view() || ShownContentCheck::isSettled(*page->view());
            },
            screenTimeout);
        nothingEmpty = reportEmptyParts("page " + std::to_string(last), emptyPartsOfPage(controller)) && nothingEmpty;
    }
    if (done && !screenshots.empty() && !application.isTerminated())
        platform::RunLoop::main().runUntil(
            [&] {
                keepPage();
                return kept.contains(last) || !window->isVisible();
            },
            timeout);
    containerListener = {};
    std::cout << (done ? "end of the walk on page " : "walk stopped on page ") << currentSequence() << std::endl;
    return done && shownAsTheKit && nothingEmpty ? 0 : 1;
}
