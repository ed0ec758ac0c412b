#include <platform/print/PrintPanelDialog.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Button.h>
#include <platform/ui/Color.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/TextField.h>
#include <platform/ui/View.h>
#include <platform/ui/Window.h>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace platform::print {

namespace {

constexpr double margin = 20;
constexpr double rowHeight = 24;
// The rows above the pane (printer; copies and pages; paper size; pane) and the buttons below it.
constexpr double topRows = 4 * (rowHeight + 8) + 12;
constexpr double bottomRow = rowHeight + 2 * 14;

std::shared_ptr<ui::TextField> label(ui::View& parent, ui::Rect frame, std::string text, std::string identifier = {})
{
    auto field = std::make_shared<ui::TextField>(frame, std::move(text));
    field->setEditable(false);
    field->setSelectable(false);
    field->setBordered(false);
    field->setDrawsBackground(false);
    if (!identifier.empty())
        field->setIdentifier(std::move(identifier));
    parent.addSubview(field);
    return field;
}

std::shared_ptr<ui::TextField> entry(ui::View& parent, ui::Rect frame, std::string text, std::string identifier)
{
    auto field = std::make_shared<ui::TextField>(frame, std::move(text));
    field->setIdentifier(std::move(identifier));
    parent.addSubview(field);
    return field;
}

std::shared_ptr<ui::Button> button(ui::View& parent, ui::Rect frame, std::string title, std::string identifier, ui::Control::Action action)
{
    auto made = std::make_shared<ui::Button>(frame, std::move(title));
    made->setIdentifier(std::move(identifier));
    made->setAction(std::move(action));
    parent.addSubview(made);
    return made;
}

} // namespace

std::vector<std::string> PrintPanelDialog::serverQueues()
{
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index)
        if (!dests[index].instance)
            names.emplace_back(dests[index].name);
    cupsFreeDests(count, dests);
    std::sort(names.begin(), names.end());
    return names;
}

Expected<std::unique_ptr<PrintPanelDialog>> PrintPanelDialog::open(
    PrintPanelHost::Options options, std::vector<std::string> queues, std::filesystem::path file)
{
    auto host = PrintPanelHost::open(options);
    if (!host)
        return host.error();
    return std::unique_ptr<PrintPanelDialog>(
        new PrintPanelDialog(std::move(*host), std::move(options), std::move(queues), std::move(file)));
}

PrintPanelDialog::PrintPanelDialog(std::unique_ptr<PrintPanelHost> host, PrintPanelHost::Options options,
    std::vector<std::string> queues, std::filesystem::path file)
    : m_host(std::move(host))
    , m_given(options)
    , m_options(std::move(options))
    , m_queues(std::move(queues))
    , m_file(std::move(file))
{
    if (std::find(m_queues.begin(), m_queues.end(), m_options.queue) == m_queues.end())
        m_queues.insert(m_queues.begin(), m_options.queue);
    build(std::to_string(m_host->printSettings().get("com.apple.print.PrintSettings.PMCopies").toInteger(1)), "", "");
}

PrintPanelDialog::~PrintPanelDialog()
{
    tearDown();
}

void PrintPanelDialog::build(const std::string& copies, const std::string& firstPage, const std::string& lastPage)
{
    auto& host = *m_host;
    auto [paneWidth, paneHeight] = host.largestPaneSize();
    double width = std::max(520.0, paneWidth + 2 * margin);
    double height = topRows + std::max(200.0, paneHeight) + bottomRow;
    auto& window = host.window();
    window.setFrame({ window.frame().x, window.frame().y, width, height });
    auto content = std::make_shared<ui::View>(ui::Rect { 0, 0, width, height });
    window.setContentView(content);

    double y = height - 12 - rowHeight;
    label(*content, { margin, y + 2, 80, 20 }, "Printer:");
    auto printers = std::make_shared<ui::PopUpButton>(ui::Rect { margin + 90, y, 260, rowHeight });
    printers->setIdentifier("printer");
    printers->addItems(m_queues);
    printers->selectItemWithTitle(m_options.queue);
    printers->setAction([this](ui::Control& control) {
        auto chosen = static_cast<ui::PopUpButton&>(control).titleOfSelectedItem();
        if (chosen != m_options.queue)
            // After the popup's own handling: the popup goes with the views it is among.
            RunLoop::main().post([this, chosen] { choosePrinter(chosen); });
    });
    content->addSubview(printers);
    m_printers = printers.get();

    y -= rowHeight + 8;
    label(*content, { margin, y + 2, 80, 20 }, "Copies:");
    m_copies = entry(*content, { margin + 90, y + 2, 50, 20 }, copies, "copies").get();
    label(*content, { margin + 170, y + 2, 50, 20 }, "Pages:");
    m_firstPage = entry(*content, { margin + 230, y + 2, 50, 20 }, firstPage, "firstPage").get();
    label(*content, { margin + 290, y + 2, 20, 20 }, "to");
    m_lastPage = entry(*content, { margin + 320, y + 2, 50, 20 }, lastPage, "lastPage").get();

    y -= rowHeight + 8;
    label(*content, { margin, y + 2, 80, 20 }, "Paper Size:");
    auto paper = std::make_shared<ui::PopUpButton>(ui::Rect { margin + 90, y, 260, rowHeight });
    paper->setIdentifier("paperSize");
    for (const auto& offered : host.papers())
        paper->addItem(offered->localizedName());
    if (host.papers().empty()) {
        // The sheet the host keeps when the queue's PPD offers none: shown, not to be chosen.
        paper->addItem(host.paper().localizedName());
        paper->setEnabled(false);
    }
    for (std::size_t index = 0; index < host.papers().size(); ++index)
        if (host.papers()[index].get() == &host.paper())
            paper->selectItemAt(index);
    paper->setAction([this](ui::Control& control) {
        auto index = static_cast<ui::PopUpButton&>(control).indexOfSelectedItem();
        if (!index || *index >= m_host->papers().size())
            return;
        // Through the script's command, so both refuse the same sizes.
        auto chosen = m_host->run("paper " + m_host->papers()[*index]->ppdName());
        showStatus(chosen ? std::string() : chosen.error().message());
    });
    content->addSubview(paper);

    y -= rowHeight + 8;
    label(*content, { margin, y + 2, 80, 20 }, "Settings:");
    auto panes = std::make_shared<ui::PopUpButton>(ui::Rect { margin + 90, y, 260, rowHeight });
    panes->setIdentifier("pane");
    panes->addItems(host.paneNames());
    // As in the system dialog, the summary of every pane's settings after the panes.
    panes->addItem(std::string(PrintPanelHost::summaryPaneName));
    panes->setAction([this](ui::Control& control) {
        auto& popup = static_cast<ui::PopUpButton&>(control);
        if (auto shown = m_host->show(popup.titleOfSelectedItem()); !shown) {
            showStatus(shown.error().message());
            return;
        }
        showStatus("");
    });
    content->addSubview(panes);
    m_panes = panes.get();

    auto area = std::make_shared<ui::View>(ui::Rect { margin, bottomRow, width - 2 * margin, height - topRows - bottomRow });
    area->setIdentifier("paneArea");
    // The rows above the pane keep their place at the top and the buttons theirs at the bottom while the
    // window takes the height of the pane shown.
    for (const auto& view : content->subviews())
        view->setAutoresizingMask(ui::View::FlexibleMinYMargin);
    area->setAutoresizingMask(ui::View::FlexibleHeight);
    content->addSubview(area);
    m_area = area.get();
    host.setPaneSizeObserver([this](double, double paneHeight) { fitPane(paneHeight); });
    host.setPaneArea(area);

    // What is refused stands beside Cancel and Print, where the person looks after a click: red, its first
    // line level with the buttons' titles, room for a second.
    m_status = label(*content, { margin, 2, width - 2 * margin - 200, 34 }, "", "status").get();
    m_status->setTextColor(ui::Color::rgb255(196, 30, 30));
    button(*content, { width - margin - 190, 14, 90, rowHeight }, "Cancel", "cancel",
        [this](ui::Control&) { finish(Outcome::Cancelled); });
    auto printButton = button(
        *content, { width - margin - 90, 14, 90, rowHeight }, "Print", "print", [this](ui::Control&) { print(); });
    printButton->setEnabled(PrintPanelHost::isPrintableFile(m_file));
    if (auto& close = window.closeButton())
        close->setAction([this](ui::Control&) { finish(Outcome::Cancelled); });

    if (auto names = host.paneNames(); !names.empty())
        if (auto shown = host.show(names.front()); shown)
            m_panes->selectItemAt(0);
    if (!m_file.empty() && !PrintPanelHost::isPrintableFile(m_file))
        showStatus("The file " + m_file.filename().string() + " cannot be found.");
    else if (!host.plugInProblem().empty())
        showStatus("Only this printer's own options can be shown.", "Why: " + host.plugInProblem() + ".");
}

void PrintPanelDialog::tearDown()
{
    m_host->setPaneSizeObserver(nullptr);
    auto& window = m_host->window();
    if (auto& close = window.closeButton())
        close->setAction([&window](ui::Control&) { window.performClose(); });
    m_host->setPaneArea(nullptr);
}

void PrintPanelDialog::choosePrinter(const std::string& queue)
{
    // The plug-in given is the first queue's; any other has the one its PPD names, as in the system dialog.
    auto options = m_given;
    if (queue != m_given.queue)
        options = { queue, {}, m_given.ownControlsWithoutPlugIn };
    // The person stays in the dialog whatever the queue offers: its own controls where no plug-in gives
    // panes.
    options.ownControlsWithoutPlugIn = true;
    auto next = PrintPanelHost::open(options);
    if (!next) {
        m_printers->selectItemWithTitle(m_options.queue);
        showStatus("The printer " + queue + " cannot be used: " + next.error().message());
        return;
    }
    const std::string copies = m_copies->stringValue(), firstPage = m_firstPage->stringValue(),
                      lastPage = m_lastPage->stringValue();
    const ui::Rect frame = m_host->window().frame();
    tearDown();
    m_host->window().close();
    m_host = std::move(*next);
    m_options = std::move(options);
    // The next printer's panes come in a window of their own, where the dialog stood.
    m_host->window().setFrame({ frame.x, frame.y, m_host->window().frame().width, m_host->window().frame().height });
    build(copies, firstPage, lastPage);
}

PrintPanelDialog::Outcome PrintPanelDialog::run()
{
    while (!m_outcome)
        RunLoop::main().run();
    return *m_outcome;
}

void PrintPanelDialog::finish(Outcome outcome)
{
    if (m_outcome)
        return;
    m_outcome = outcome;
    RunLoop::main().stop();
}

std::string PrintPanelDialog::status() const
{
    return m_status->stringValue();
}

void PrintPanelDialog::showStatus(const std::string& text, const std::string& more)
{
    m_status->setStringValue(text);
    // A text longer than its two lines is read whole over it.
    m_status->setToolTip(more.empty() ? text : text + "\n" + more);
}

void PrintPanelDialog::fitPane(double paneHeight)
{
    double wanted = std::max(200.0, paneHeight);
    if (!m_area || m_area->frame().height == wanted)
        return;
    // The window grows or shrinks by what the area must, its top edge staying where it is.
    auto& window = m_host->window();
    ui::Rect frame = window.frame();
    double height = frame.height + wanted - m_area->frame().height;
    window.setFrame({ frame.x, frame.y + frame.height - height, frame.width, height });
}

void PrintPanelDialog::print()
{
    // The dialog's fields go through the same commands as a script's, so both refuse the same input.
    std::string pages;
    if (!m_firstPage->stringValue().empty() || !m_lastPage->stringValue().empty())
        pages = "pages " + m_firstPage->stringValue() + "-" + (m_lastPage->stringValue().empty() ? m_firstPage->stringValue() : m_lastPage->stringValue());
    for (const auto& line : { "copies " + m_copies->stringValue(), pages }) {
        if (line.empty())
            continue;
        if (auto done = m_host->run(line); !done) {
            showStatus(done.error().message());
            return;
        }
    }
    auto job = m_host->print(m_file);
    if (!job) {
        showStatus(job.error().message());
        return;
    }
    m_job = *job;
    finish(Outcome::Printed);
}

} // namespace platform::print
