/*
 * Plays the dialog's side of a print-dialog extension for one queue: open() selects the queue,
 * opens its PPD and takes panes from a plug-in, or falls back to the queue's own options. The
 * Callback holds the state both sides work on, namely the page format, the print settings and the
 * driver options, and print() turns that state into job options. show() swaps panes and
 * placePane() puts their views into the window or a given area, with the outgoing plug-in pane
 * saving its values first. run() drives all of this through one-line text commands, and
 * runScript() feeds it line by line.
 */
#include <platform/print/PrintPanelHost.h>

#include "QueueOptionsPane.h"

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/View.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/Window.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace platform::print {

namespace {

// These keys, down to the job name, live in the print settings; run() writes them and print()
// reads them back, so both must use the same strings.
constexpr const char* kCopies = "com.apple.print.PrintSettings.PMCopies";
constexpr const char* kFirstPage = "com.apple.print.PrintSettings.PMFirstPage";
constexpr const char* kLastPage = "com.apple.print.PrintSettings.PMLastPage";
constexpr const char* kCollate = "com.apple.print.PrintSettings.PMCopyCollate";
constexpr const char* kJobName = "com.apple.print.JobInfo.PMJobName";
// These keys describe the paper and go into the page format. For a paper with a PPD name, a copy
// of the same entries also goes into the print settings under the ticket key below.
constexpr const char* kPaperRect = "com.apple.print.PaperInfo.PMUnadjustedPaperRect";
constexpr const char* kPageRect = "com.apple.print.PaperInfo.PMUnadjustedPageRect";
constexpr const char* kPaperName = "com.apple.print.PaperInfo.PMPaperName";
constexpr const char* kPpdPaperName = "com.apple.print.PaperInfo.ppd.PMPaperName";
// The paper's information as the dialog also leaves it in the print settings.
constexpr const char* kPaperInfoTicket = "com.apple.print.subTicket.paper_info_ticket";
// What the system dialog posts once the page format is of another paper.
constexpr const char* kPaperDidChange = "PMPrintDestinationPaperDidChangeNotification";

Error hostError(PrintPanelHost::ErrorCode code, std::string message)
{
    return Error(std::string(PrintPanelHost::errorDomain), code, std::move(message));
}

// The whole text has to be a decimal number that fits a long: "12" gives 12 and "-3" gives -3,
// while "", "12x", "1.5", " 7" and an overflowing value give nothing.
std::optional<long> number(std::string_view text)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so the end position is checked
    // as well as the error code.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The first word and the rest of a line.
std::pair<std::string_view, std::string_view> split(std::string_view text)
{
    // Leading blanks go first, or the first word of "  show Layout" would come out empty.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const auto space = text.find(' ');
    std::string_view word = text.substr(0, space);
    // Without a blank there is no rest; adding 1 to npos would wrap round to 0 and return the
    // whole text again. Blanks before the rest are dropped, those inside it stay: "type  field a
    // b" gives "type" and "field a  b".
    std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    // Both parts are views into the caller's text and last only as long as it does.
    return { word, rest };
}

// The print-dialog extension the queue's PPD names (*APDialogExtension), as the system dialog finds it;
// none for a queue whose PPD names none or that has no PPD; an error that says what was looked for and
// where when the PPD names one that is not there.
Expected<std::optional<std::filesystem::path>> plugInOfQueue(const PpdFile* ppd, const std::string& queue)
{
    auto named = ppd ? ppd->findAttribute("APDialogExtension") : std::nullopt;
    // A missing attribute and an empty one both count as success without a plug-in, which lets
    // open() go on to the queue's own options instead of reporting an error.
    if (!named || !*named->value)
        return std::optional<std::filesystem::path>();
    auto path = SystemRoot::tryResolve(named->value);
    std::error_code error;
    // The error_code overload keeps a file system failure from throwing; it then counts as "not a
    // directory". The message gives the resolved path where there is one, else the name as the PPD
    // writes it.
    if (!path || !std::filesystem::is_directory(*path, error))
        return hostError(PrintPanelHost::LoadFailed, std::string("the print-dialog plug-in that the PPD of queue \"")
            + queue + "\" names (*APDialogExtension \"" + named->value + "\") is not at "
            + (path ? path->string() : std::string(named->value)));
    return std::optional(*path);
}

// The rows of the summary view: a pane's name over its lines, which are set in by four blanks.
class SummaryRows final : public ui::TableViewDataSource {
public:
    // Flattens the panes into one list of rows, so a pane with two lines takes three rows: its
    // name with an empty value, then its two settings.
    explicit SummaryRows(const std::vector<PrintPanelHost::PaneSummary>& summaries)
    {
        for (const auto& summary : summaries) {
            m_rows.emplace_back(summary.pane, std::string());
            for (const auto& [title, value] : summary.lines)
                m_rows.emplace_back("    " + title, value);
        }
    }
    std::size_t numberOfRows(ui::TableView&) override { return m_rows.size(); }
    Value objectValue(ui::TableView&, const ui::TableColumn& column, std::size_t row) override
    {
        // A row past the end gives an empty value instead of reading outside the vector.
        if (row >= m_rows.size())
            return {};
        // Any column not identified as "value" shows the title, so the identifiers here and in
        // makeSummaryView() have to agree.
        return Value::string(column.identifier() == "value" ? m_rows[row].second : m_rows[row].first);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_rows;
};

// The table keeps its data source weakly: the view that shows it holds it.
class SummaryView final : public ui::View {
public:
    using ui::View::View;
    std::shared_ptr<SummaryRows> m_rows;
};

} // namespace

// Builds a read-only table of two equal columns that fills the given size. The strings are copied
// into the rows, so the summaries may go away once the view is made.
std::shared_ptr<ui::View> PrintPanelHost::makeSummaryView(
    const std::vector<PaneSummary>& summaries, double width, double height)
{
    auto view = std::make_shared<SummaryView>(ui::Rect { 0, 0, width, height });
    view->setIdentifier("summary");
    view->m_rows = std::make_shared<SummaryRows>(summaries);
    auto table = std::make_shared<ui::TableView>(ui::Rect { 0, 0, width, height });
    table->setIdentifier("summaryLines");
    auto title = std::make_shared<ui::TableColumn>("title", "Setting");
    title->setWidth(width * 0.5);
    auto value = std::make_shared<ui::TableColumn>("value", "Value");
    value->setWidth(width * 0.5);
    for (auto& column : { title, value }) {
        column->setEditable(false);
        table->addColumn(column);
    }
    // The view already owns the rows at this point, so the table's weak hold on them stays good
    // for as long as the view lives.
    table->setDataSource(view->m_rows);
    table->reloadData();
    view->addSubview(table);
    return view;
}

// The dialog's side as the plug-in sees it.
class PrintPanelHost::Callback final : public PlugInCallback {
public:
    Ref<PrintSession> printSession() override { return m_session; }
    Value pageFormat() override { return m_pageFormat; }
    Value printSettings() override { return m_printSettings; }
    Value PMPrinter() override { return Value::opaque(m_session->currentPrinter()); }
    // Gives an empty value rather than an opaque null when the queue has no PPD.
    Value ppdFile() override { return m_ppd ? Value::opaque(m_ppd) : Value(); }
    bool willChangePPDOptionKeyValue(const std::string& key, const std::string& choice) override
    {
        // Keeps only the latest choice for each key, and agrees to every change. print() sends
        // these pairs with the job, and the "settings" command lists them.
        m_driverOptions[key] = choice;
        return true;
    }
    // The pane changed its height (an area folded): it is placed again.
    void panelViewDidResize() override
    {
        // Empty until the end of open(), so a resize reported while the panes are still being made
        // does nothing.
        if (m_resized)
            m_resized();
    }

    Ref<DestinationSession> m_session = makeRef<DestinationSession>();
    // The queue's PPD, open while the dialog is; none when the queue has none.
    Ref<OpenPpd> m_ppd;
    Value m_pageFormat = Value::dictionary();
    Value m_printSettings = Value::dictionary();
    std::map<std::string, std::string> m_driverOptions;
    std::function<void()> m_resized;
};

// The order matters: the callback and its session come first, then the PPD, the paper and the
// default settings, and only then the plug-in, which is handed the callback and may read all of
// it. An early return destroys the half-built host, so the destructor has to cope with members not
// yet set.
Expected<std::unique_ptr<PrintPanelHost>> PrintPanelHost::open(const Options& options)
{
    std::unique_ptr<PrintPanelHost> host(new PrintPanelHost);
    host->m_callback = makeRef<Callback>();
    auto& session = *host->m_callback->m_session;
    if (auto chosen = session.setCurrentPrinterWithIdentifier(options.queue); !chosen)
        return hostError(LoadFailed, "no queue \"" + options.queue + "\": " + chosen.error().describe());
    // As the system dialog does, the queue's PPD is open for the plug-in, which hands it to the driver; its
    // choices are the queue's defaults with the saved options laid over them.
    if (auto opened = session.currentPrinter()->openPPD()) {
        (*opened)->markOptions(session.currentPrinter()->savedOptions());
        host->m_callback->m_ppd = makeRef<OpenPpd>(std::move(*opened));
        host->m_papers = host->m_callback->m_ppd->file().papers();
    }
    // Points into the PPD that the callback holds, so it is good only while the callback keeps
    // m_ppd.
    const PpdFile* ppd = host->m_callback->m_ppd ? &host->m_callback->m_ppd->file() : nullptr;
    // As the system dialog does: the PPD's paper in force (its first where that names none of them); A4
    // for a queue without papers.
    const std::string preferred = ppd ? ppd->chosenChoice("PageSize") : std::string();
    // The first paper whose name matches wins; later ones with the same name are passed over.
    Ref<Paper> paper;
    for (const auto& offered : host->m_papers)
        if (!paper && offered->ppdName() == preferred)
            paper = offered;
    // Reached when the PPD's chosen name matches none of its papers.
    if (!paper && !host->m_papers.empty())
        paper = host->m_papers.front();
    if (!paper)
        paper = *Paper::make("A4", "", "A4", 595, 842, {}, false);
    // Also writes the paper ticket into the print settings, so it has to come before the copy
    // taken for m_initialSettings.
    host->setPageFormatOf(paper);
    host->m_callback->m_printSettings.set(kCopies, Value::integer(1));
    host->m_callback->m_printSettings.set(kCollate, Value::boolean(true));
    // The baseline for changedSettings(). It is a deep copy, so later writes to the live settings
    // leave it alone, and it is taken before the plug-in loads, so whatever the plug-in writes
    // while loading counts as a change.
    host->m_initialSettings = host->m_callback->m_printSettings.deepCopy();

    // A plug-in given stands in for the one the PPD names, whatever it names.
    Expected<std::optional<std::filesystem::path>> plugInPath = options.plugIn.empty()
        ? plugInOfQueue(ppd, options.queue)
        : Expected<std::optional<std::filesystem::path>>(std::optional(options.plugIn));
    // Starts out as success and stays so when the PPD names no plug-in; only a failed lookup or a
    // failed load puts an error here.
    Expected<void> loaded;
    if (!plugInPath)
        loaded = plugInPath.error();
    else if (*plugInPath)
        loaded = host->loadPlugIn(**plugInPath, options.queue);
    // With ownControlsWithoutPlugIn set, the failure is kept as a message and the host still
    // opens. Without it, the error ends open(). A queue that names no plug-in at all doesn't come
    // through here.
    if (!loaded) {
        if (!options.ownControlsWithoutPlugIn)
            return loaded.error();
        host->m_plugInProblem = loaded.error().message();
    }
    // Covers both a failed load and a queue without a plug-in. From here on m_queueOptions exists
    // only when m_panes is empty, and m_panes is an array in either case, which the loops over
    // asArray() count on.
    if (!host->m_panes.isArray() || host->m_panes.size() == 0) {
        host->m_panes = Value::array();
        host->m_queueOptions = std::make_unique<QueueOptionsPane>(ppd, host->m_callback->m_driverOptions);
    }
    host->m_window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 640, 520 });
    host->m_window->setTitle("Print");
    host->m_window->makeKeyAndOrderFront();
    // Set last because placePane() needs the window. The raw pointer stays right when the
    // unique_ptr is returned, since only the pointer moves and not the host.
    host->m_callback->m_resized = [shown = host.get()] { shown->placePane(shown->shownView()); };
    return host;
}

// Goes from bundle to principal object to panes and stops at the first step that fails. Members
// set by earlier steps stay set after a failure; open() judges only by m_panes whether there are
// panes to show.
Expected<void> PrintPanelHost::loadPlugIn(const std::filesystem::path& plugInPath, const std::string& queue)
{
    auto bundle = Bundle::open(plugInPath.string());
    if (!bundle)
        return hostError(LoadFailed, "the plug-in " + plugInPath.string() + " cannot be opened: " + bundle.error().describe());
    m_bundle = *bundle;
    auto principal = m_bundle->createPrincipalObject();
    if (!principal)
        return hostError(LoadFailed, "the plug-in has no principal object: " + principal.error().describe());
    m_principal = *principal;
    // The principal object can be of any class, so the cast decides whether it is an extension at
    // all before it is initialised with its bundle.
    auto* plugIn = dynamic_cast<PDEPlugIn*>(m_principal.get());
    if (!plugIn || !plugIn->initWithBundle(m_bundle))
        return hostError(LoadFailed, "the plug-in's principal object is no print-dialog extension");
    // The panes get the callback here, and through it the live page format and settings rather
    // than a snapshot of them.
    m_panes = plugIn->PDEPanelsForType(printDialogExtensionPaneType, m_callback);
    if (!m_panes.isArray() || m_panes.size() == 0)
        return hostError(LoadFailed,
            "the plug-in " + plugInPath.string() + " gives no panes for queue \"" + queue
                + "\" (does the driver data of its model open?)");
    return {};
}

// Also runs for a host whose open() failed part way, hence the checks on the panes, the placed
// view and the window.
PrintPanelHost::~PrintPanelHost()
{
    if (m_panes.isArray())
        for (const auto& pane : m_panes.asArray())
            if (auto* panel = dynamic_cast<PDEPanel*>(pane.object()))
                panel->printWindowWillClose(false);
    // The handler captures this host, and the view may be held elsewhere and outlive it, so the
    // handler has to go.
    if (auto placed = m_placed.lock())
        placed->setSizeChangedHandler(nullptr);
    if (m_window)
        m_window->setContentView(nullptr);
    // Drops the host's hold on the panes while m_principal and m_bundle are still held, rather
    // than leaving that to the order in which the members are destroyed.
    m_panes = {};
}

// Either the one built-in pane or the plug-in's panes in their own order; array entries that are
// not a PDEPanel are left out. The summary is not listed, though show() accepts its name.
std::vector<std::string> PrintPanelHost::paneNames() const
{
    if (m_queueOptions)
        return { QueueOptionsPane::name };
    std::vector<std::string> names;
    for (const auto& pane : m_panes.asArray())
        if (auto* panel = dynamic_cast<PDEPanel*>(pane.object()))
            names.push_back(panel->panelName());
    return names;
}

ui::Window& PrintPanelHost::window()
{
    return *m_window;
}

Expected<void> PrintPanelHost::show(std::string_view paneName)
{
    if (paneName == summaryPaneName) {
        // Has the shown pane save its values and stops counting it as shown, so the summary
        // includes the latest edits. If the pane refuses, the error returns here and its view
        // stays up.
        auto made = summaries();
        if (!made)
            return made.error();
        // The summary fills the place it will stand in: the pane area if one is set, else the
        // window.
        const double width = m_paneArea ? m_paneArea->frame().width : m_window->frame().width;
        const double height = m_paneArea ? m_paneArea->frame().height : m_window->frame().height;
        m_summaryView = makeSummaryView(*made, width, height);
        m_shown = nullptr;
        m_queueOptionsShown = false;
        placePane(m_summaryView);
        return {};
    }
    if (m_queueOptions && paneName == QueueOptionsPane::name) {
        placePane(m_queueOptions->view());
        m_queueOptionsShown = true;
        m_summaryView = nullptr;
        return {};
    }
    for (const auto& pane : m_panes.asArray()) {
        auto* panel = dynamic_cast<PDEPanel*>(pane.object());
        if (!panel || panel->panelName() != paneName)
            continue;
        // Asking for the pane already up does nothing, so it gets no second willShow(). After a
        // summary m_shown is null, and the same pane goes through the full path again.
        if (m_shown == panel)
            return {};
        // The outgoing pane may refuse to go while its input is wrong. Nothing has been changed
        // yet, so it stays up and stays m_shown.
        if (m_shown && !m_shown->shouldHide())
            return hostError(EventRefused, "Correct the settings of " + m_shown->panelName() + " first.");
        // As the system dialog does: the pane that goes saves its values into the print settings, from
        // which the next one reloads them as it shows.
        if (m_shown && !m_shown->saveValuesAndReturnError(nullptr))
            return hostError(EventRefused, "The settings of " + m_shown->panelName() + " cannot be kept.");
        placePane(panel->panelView());
        m_shown = panel;
        m_summaryView = nullptr;
        // Called once the view is in place and the previous pane has saved, so the values loaded
        // here include that pane's edits.
        panel->willShow();
        return {};
    }
    return hostError(NoSuchPane, "no pane \"" + std::string(paneName) + "\"");
}

// Not a plain query: it asks the shown pane to hide, saves its values and leaves no pane marked as
// shown, even when the caller wants only the text. If the pane refuses, the error returns before
// that mark is cleared.
Expected<std::vector<PrintPanelHost::PaneSummary>> PrintPanelHost::summaries()
{
    if (m_shown) {
        if (!m_shown->shouldHide())
            return hostError(EventRefused, "Correct the settings of " + m_shown->panelName() + " first.");
        if (!m_shown->saveValuesAndReturnError(nullptr))
            return hostError(EventRefused, "The settings of " + m_shown->panelName() + " cannot be kept.");
        // It is shown again at its next willShow; until then the summary stands in its place.
        m_shown = nullptr;
    }
    m_queueOptionsShown = false;
    std::vector<PaneSummary> all;
    if (m_queueOptions)
        all.push_back({ QueueOptionsPane::name, m_queueOptions->summary() });
    for (const auto& pane : m_panes.asArray()) {
        auto* panel = dynamic_cast<PDEPanel*>(pane.object());
        if (!panel)
            continue;
        // A pane that answers with anything but a dictionary is left out of the summary
        // altogether.
        const Value info = panel->summaryInfo();
        if (!info.isDictionary())
            continue;
        PaneSummary summary { panel->panelName(), {} };
        // The pane may give the order of its lines under this key. That list then also decides
        // which lines appear, since titles missing from it are not shown; without a list all keys
        // but this one are used.
        const Value order = info.get("Summary Display Order");
        std::vector<std::string> titles;
        if (order.isArray()) {
            for (const auto& title : order.asArray())
                if (title.isString())
                    titles.push_back(title.asString());
        } else {
            for (const auto& key : info.keys())
                if (key != "Summary Display Order")
                    titles.push_back(key);
        }
        for (const auto& title : titles) {
            // A title in the order list that has no value is dropped rather than shown empty.
            const Value value = info.get(title);
            if (!value.isNull())
                summary.lines.emplace_back(title, value.toString());
        }
        // A pane whose dictionary yields no lines is still added, and its name then stands alone
        // in the summary view.
        all.push_back(std::move(summary));
    }
    return all;
}

// Empties the old area, then puts whatever is shown into the new one. With a null area, the window
// itself takes the view from then on.
void PrintPanelHost::setPaneArea(std::shared_ptr<ui::View> area)
{
    // The list of subviews is copied first because removing a view changes the list being walked.
    if (m_paneArea)
        for (auto view : std::vector(m_paneArea->subviews()))
            view->removeFromSuperview();
    m_paneArea = std::move(area);
    placePane(shownView());
}

// A plug-in pane comes before the queue's options, and those before the summary; null when nothing
// has been shown yet. show() and summaries() keep the members such that this picks the right view.
std::shared_ptr<ui::View> PrintPanelHost::shownView() const
{
    if (m_shown)
        return m_shown->panelView();
    if (m_queueOptionsShown)
        return m_queueOptions->view();
    return m_summaryView;
}

// Places the view in the area if there is one, else in the window, and follows its size from then
// on. It is called again for a view already in place, and then only sizes and positions are
// brought up to date.
void PrintPanelHost::placePane(const std::shared_ptr<ui::View>& view)
{
    // The pane shown is placed again whenever its size changes (a folding area), however it changed.
    if (auto placed = m_placed.lock(); placed && placed != view)
        placed->setSizeChangedHandler(nullptr);
    m_placed = view;
    // Only the view placed last may trigger a new placing; the check ignores a late call from one
    // that has since been replaced.
    if (view)
        view->setSizeChangedHandler([this](ui::View& resized) {
            if (auto placed = m_placed.lock(); placed.get() == &resized)
                placePane(placed);
        });
    if (!m_paneArea) {
        // The window takes the pane's size, never the pane the window's: the pane's own views keep their
        // places as its layout and its folding areas give them.
        if (view && m_window->contentView() != view) {
            // The content view is taken out before the window is resized, so neither the old nor
            // the new pane is inside it while its size changes.
            m_window->setContentView(nullptr);
            m_window->setContentSize(view->frame().size());
            m_window->setContentView(view);
        } else if (view) {
            // The same view is up already and has only changed its size, so the window follows
            // without the view being taken out and put back. With no area, a null view leaves the
            // window as it is.
            m_window->setContentSize(view->frame().size());
        }
    } else if (!view || view->superview() != m_paneArea.get()) {
        // Runs for a new view and also for a null one, which just empties the area. A view already
        // in the area is left in it.
        for (auto old : std::vector(m_paneArea->subviews()))
            old->removeFromSuperview();
        if (view)
            m_paneArea->addSubview(view);
    }
    if (!view)
        return;
    // Told before the origin is worked out below, so if the observer changes the area's height,
    // the new height is the one used. In an area 400 high, a pane 300 high then gets y = 100,
    // which brings the two top edges together.
    if (m_paneSizeObserver)
        m_paneSizeObserver(view->frame().width, view->frame().height);
    // At the top of the area, however high the pane is now.
    if (m_paneArea)
        view->setFrameOrigin({ 0, m_paneArea->frame().height - view->frame().height });
}

// Width and height are each the largest found, possibly from different panes: 300 by 500 and 400
// by 200 give 400 by 500. Without any pane view the result is 0 by 0.
std::pair<double, double> PrintPanelHost::largestPaneSize() const
{
    if (m_queueOptions)
        return { m_queueOptions->view()->frame().width, m_queueOptions->view()->frame().height };
    double width = 0, height = 0;
    for (const auto& pane : m_panes.asArray())
        if (auto* panel = dynamic_cast<PDEPanel*>(pane.object()))
            if (auto view = panel->panelView()) {
                width = std::max(width, view->frame().width);
                height = std::max(height, view->frame().height);
            }
    return { width, height };
}

void PrintPanelHost::setPageFormatOf(const Ref<Paper>& paper)
{
    // The rectangles are (top, left, bottom, right) from the sheet's top left corner, upright.
    const auto& margins = paper->margins();
    // Height comes before width because the order is top, left, bottom, right. A sheet 595 wide
    // and 842 high with margins of 18 all round gives (0, 0, 842, 595) for the paper and (18, 18,
    // 824, 577) for the page.
    auto info = Value::dictionary({
        { kPaperRect, Value::array({ 0.0, 0.0, paper->height(), paper->width() }) },
        { kPageRect, Value::array({ margins.top, margins.left, paper->height() - margins.bottom, paper->width() - margins.right }) },
    });
    // A paper without a PPD name, as the A4 fallback is made, contributes only its two rectangles:
    // no names and no ticket. print() likewise sends no PageSize for it.
    if (!paper->ppdName().empty()) {
        info.set(kPaperName, Value::string(paper->id()));
        info.set(kPpdPaperName, Value::string(paper->ppdName()));
        // A deep copy, so the ticket in the settings and the page format don't share one
        // dictionary.
        m_callback->m_printSettings.set(kPaperInfoTicket, info.deepCopy());
    }
    // In place: the plug-in holds this very page format.
    for (const auto& [key, value] : info.asDictionary())
        m_callback->m_pageFormat.set(key, value);
    m_paper = paper;
}

Expected<void> PrintPanelHost::choosePaper(std::string_view choice)
{
    // The loop runs to the end even after a match, since it also gathers the names for the error
    // message.
    Ref<Paper> chosen;
    std::string offered;
    for (const auto& paper : m_papers) {
        if (paper->ppdName() == choice)
            chosen = paper;
        offered += (offered.empty() ? "" : ", ") + paper->ppdName();
    }
    if (!chosen)
        return hostError(NoSuchPaper, "no paper size \"" + std::string(choice) + "\": "
            + (offered.empty() ? "the queue's PPD offers none, the paper stays A4" : "the queue's PPD offers " + offered));
    // Choosing the paper already in force posts nothing, so the panes are not made to reload for
    // no change.
    if (chosen == m_paper)
        return {};
    setPageFormatOf(chosen);
    // Posted after the page format is written, so a listener that reads it gets the new paper.
    NotificationCenter::defaultCenter().post(kPaperDidChange);
    return {};
}

// An empty path, a missing file and a directory all give false, and so does a file system error,
// which the error_code overload keeps from throwing.
bool PrintPanelHost::isPrintableFile(const std::filesystem::path& file)
{
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

const Value& PrintPanelHost::pageFormat() const
{
    return m_callback->m_pageFormat;
}

const Value& PrintPanelHost::printSettings() const
{
    return m_callback->m_printSettings;
}

// Compares the live settings with the copy taken in open(), key by key. Setting copies to 3 lists
// it, and setting it back to 1 drops it again. A key removed since then is not reported, as only
// the live keys are walked.
Value PrintPanelHost::changedSettings() const
{
    auto changed = Value::dictionary();
    for (const auto& [key, value] : m_callback->m_printSettings.asDictionary())
        if (!(m_initialSettings.get(key) == value))
            changed.set(key, value);
    return changed;
}

const std::map<std::string, std::string>& PrintPanelHost::driverOptions() const
{
    return m_callback->m_driverOptions;
}

// All refusals come before the job is built: first the file, then the shown pane's saving, then
// every pane's consent. The options are read after the saving, so they carry the shown pane's
// latest edits.
Expected<int> PrintPanelHost::print(const std::filesystem::path& file)
{
    if (!isPrintableFile(file))
        return hostError(PrintRefused, "The file " + file.filename().string() + " cannot be found.");
    if (m_shown && !m_shown->saveValuesAndReturnError(nullptr))
        return hostError(
            PrintRefused, "The settings of " + m_shown->panelName() + " cannot be kept, so nothing was printed.");
    // Each plug-in pane is asked, not just the one shown, and the first to refuse stops the job.
    for (const auto& pane : m_panes.asArray())
        if (auto* panel = dynamic_cast<PDEPanel*>(pane.object()); panel && !panel->shouldPrint())
            return hostError(PrintRefused, "The settings of " + panel->panelName() + " stopped the printing.");
    const Value& settings = m_callback->m_printSettings;
    Printer::JobOptionList options;
    // The dialog's paper first: a pane's own choice of page size, should it make one, comes after it.
    if (!m_paper->ppdName().empty())
        options.emplace_back("PageSize", m_paper->ppdName());
    for (const auto& [key, choice] : m_callback->m_driverOptions)
        options.emplace_back(key, choice);
    // The defaults given here, one copy and collated, apply when the settings lack a usable value.
    options.emplace_back("copies", std::to_string(settings.get(kCopies).toInteger(1)));
    options.emplace_back("collate", settings.get(kCollate).toBoolean(true) ? "true" : "false");
    // Without a first page no range is sent. run() writes both ends together, so "pages 3" becomes
    // "3-3" here.
    if (settings.get(kFirstPage).isNumber())
        options.emplace_back("page-ranges",
            std::to_string(settings.get(kFirstPage).toInteger()) + "-" + std::to_string(settings.get(kLastPage).toInteger()));
    // The document's file name stands in when no job name has been set.
    const std::string title = settings.get(kJobName).toString(file.filename().string());
    const auto& printer = *m_callback->m_session->currentPrinter();
    auto job = printer.printFile(file.string(), "", title, options);
    if (!job)
        return hostError(PrintRefused, printer.name() + " did not take the document: " + job.error().message());
    return *job;
}

// Carries out one command and returns its output, which is empty for those that only act. Words
// are compared exactly, and the parts split off are views into the line, so they are used within
// this call only.
Expected<std::string> PrintPanelHost::run(std::string_view line)
{
    // Cutting the carriage return lets scripts with Windows line ends run too. It also means that
    // no argument can end in a blank.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    auto [command, rest] = split(line);
    if (command.empty() || command.front() == '#')
        return std::string();
    // Turns the result of a user event into that of a command: success gives empty output, and any
    // failure is reported as EventRefused with its description.
    auto refused = [](const Expected<void>& done) -> Expected<std::string> {
        if (!done)
            return hostError(EventRefused, done.error().describe());
        return std::string();
    };
    auto& settings = m_callback->m_printSettings;
    if (command == "show") {
        if (auto shown = show(rest); !shown)
            return shown.error();
        return std::string();
    }
    // The commands that act on a pane's views need a pane or the queue's options up; "dump" is
    // also content with the summary. The rest, such as "copies", "paper", "settings" and "print",
    // work with nothing shown.
    if (!m_shown && !m_queueOptionsShown
        && (command == "click" || command == "choose" || command == "type" || command == "drag" || command == "wait"
            || (command == "dump" && !m_summaryView)))
        return hostError(BadCommand, "no pane is shown");
    // summaries() leaves no pane marked as shown, so after this command "click" and its like are
    // refused until the next "show".
    if (command == "summary") {
        auto made = summaries();
        if (!made)
            return made.error();
        std::string out;
        for (const auto& summary : *made)
            for (const auto& [title, value] : summary.lines)
                out += summary.pane + ": " + title + " = " + value + "\n";
        return out;
    }
    if (command == "click")
        return refused(ui::UserEvents::click(*m_window, rest));
    if (command == "choose") {
        auto [identifier, index] = split(rest);
        // A third word makes the index unreadable, so "choose menu 2 3" is refused just as "choose
        // menu -1" is.
        auto value = number(index);
        if (!value || *value < 0)
            return hostError(BadCommand, "choose takes an identifier and an index");
        return refused(ui::UserEvents::select(*m_window, identifier, std::size_t(*value)));
    }
    if (command == "drag") {
        auto [identifier, tail] = split(rest);
        std::vector<ui::Point> points;
        // Takes one point per round: "drag knob 10,20 30,-5" gives (10, 20) and (30, -5).
        // Coordinates are whole numbers, and one bad point refuses the whole drag before any event
        // is sent.
        while (!tail.empty()) {
            auto [point, more] = split(tail);
            const auto comma = point.find(',');
            auto x = comma == std::string_view::npos ? std::nullopt : number(point.substr(0, comma));
            auto y = comma == std::string_view::npos ? std::nullopt : number(point.substr(comma + 1));
            if (!x || !y)
                return hostError(BadCommand, "drag takes an identifier and points X,Y");
            points.push_back({ double(*x), double(*y) });
            tail = more;
        }
        if (points.empty() || points.size() > 1000)
            return hostError(BadCommand, "drag takes an identifier and 1 to 1000 points X,Y");
        return refused(ui::UserEvents::drag(*m_window, identifier, points));
    }
    if (command == "type") {
        auto [identifier, text] = split(rest);
        return refused(ui::UserEvents::typeText(*m_window, identifier, text));
    }
    if (command == "wait") {
        auto [identifier, tail] = split(rest);
        // The text to wait for may hold blanks, and a number as its last word is taken as the
        // limit in seconds.
        std::string text(tail);
        long seconds = 60;
        // "wait status Ready now 10" looks for "Ready now" for up to 10 seconds, and "wait status
        // Ready" for 60. A single word is always text, even "10". Text that itself ends in a
        // number needs a limit after it, as in "wait tray Tray 2 60".
        if (auto last = text.rfind(' '); last != std::string::npos)
            if (auto limit = number(std::string_view(text).substr(last + 1))) {
                seconds = *limit;
                text.erase(last);
            }
        std::string found;
        // Holds once the view can be reached and the dump of its tree contains the text. The view
        // is looked up afresh each time, so it need not exist yet when the wait begins. With no
        // text given, reaching the view is enough.
        auto holds = [&] {
            auto view = ui::UserEvents::reachableView(*m_window, identifier);
            return view && ui::dumpViewTree(**view).find(text) != std::string::npos;
        };
        // Looked at once more after the time runs out, so a condition that came true at the very
        // end still counts.
        if (!RunLoop::current().runUntil(holds, std::chrono::seconds(seconds)) && !holds())
            return hostError(TimedOut, "\"" + std::string(identifier) + "\" did not show \"" + text + "\"");
        return std::string();
    }
    if (command == "copies" || command == "pages" || command == "collate" || command == "job-name") {
        if (command == "copies") {
            auto copies = number(rest);
            if (!copies || *copies < 1 || *copies > 9999)
                return hostError(BadCommand, "Enter a number of copies from 1 to 9999.");
            settings.set(kCopies, Value::integer(*copies));
        } else if (command == "pages") {
            // "2-7" gives 2 and 7, and "5" gives 5 for both. "2-" and "-3" leave one side empty
            // and are refused, as is "7-2".
            const auto dash = rest.find('-');
            auto first = number(rest.substr(0, dash));
            auto last = dash == std::string_view::npos ? first : number(rest.substr(dash + 1));
            if (!first || !last || *first < 1 || *last < *first)
                return hostError(BadCommand, "Enter the pages from 1 up, the first no later than the last.");
            // Both ends are set only after both have passed the check, so a refused range leaves
            // the earlier one whole.
            settings.set(kFirstPage, Value::integer(*first));
            settings.set(kLastPage, Value::integer(*last));
        } else if (command == "collate") {
            if (rest != "on" && rest != "off")
                return hostError(BadCommand, "collate takes on or off");
            settings.set(kCollate, Value::boolean(rest == "on"));
        } else {
            settings.set(kJobName, Value::string(std::string(rest)));
        }
        return std::string();
    }
    if (command == "paper") {
        if (auto chosen = choosePaper(rest); !chosen)
            return chosen.error();
        return std::string();
    }
    if (command == "dump")
        return ui::dumpViewTree(*m_window);
    if (command == "settings") {
        // Lists the settings changed since open(), then the paper in force, then the driver
        // options in order of their keys. The paper line is always there, even when nothing has
        // changed.
        std::string out;
        const Value changed = changedSettings();
        for (const auto& [key, value] : changed.asDictionary())
            out += key + "=" + (value.isArray() || value.isDictionary() ? value.describe() : value.toString()) + "\n";
        out += "paper " + m_paper->id() + "\n";
        for (const auto& [key, choice] : m_callback->m_driverOptions)
            out += "option " + key + "=" + choice + "\n";
        return out;
    }
    if (command == "print") {
        // Everything after the command is the path, so file names with blanks need no quotes.
        auto job = print(std::filesystem::path(std::string(rest)));
        if (!job)
            return job.error();
        return "job " + std::to_string(*job) + "\n";
    }
    return hostError(BadCommand, "unknown command \"" + std::string(command) + "\"");
}

// Runs the lines in order and stops at the first error. The output gathered up to then is not
// returned, but the effects of the lines already run remain.
Expected<std::string> PrintPanelHost::runScript(std::string_view script)
{
    std::string out;
    std::size_t lineNumber = 0;
    while (!script.empty()) {
        // Blank and comment lines count too, so the number matches the line in the script.
        ++lineNumber;
        const auto end = script.find('\n');
        auto result = run(script.substr(0, end));
        // A last line without a line break uses up the rest of the script, which ends the loop.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        if (!result)
            return Error(result.error().domain(), result.error().code(),
                "line " + std::to_string(lineNumber) + ": " + result.error().message());
        out += *result;
    }
    return out;
}

} // namespace platform::print
