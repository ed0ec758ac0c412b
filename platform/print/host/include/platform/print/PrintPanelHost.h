// A print dialog without a screen, for scripts and tests: loads a print-dialog extension bundle for one
// queue as the system dialog does (its principal object, initWithBundle, the panes of the extension type),
// hands it the session with the queue as current printer, a page format and print settings, and drives its
// panes through the view kit's user events.
//
// The host owns one window whose content view is the shown pane's view; a windowed face draws that window
// and feeds the same operations. Main thread only.
//
// Script lines (one command each; "#" starts a remark):
//   show PANE            the pane of that name becomes the shown one (shouldHide and saveValues of the
//                        pane that goes, willShow of the new one)
//   click ID | choose ID INDEX | type ID TEXT     user events on the shown pane
//   drag ID X,Y [X,Y ...]    presses at the first point of view ID's bounds, drags through the others
//                        and releases at the last
//   wait ID TEXT [SECONDS]    runs the main loop until the dump of view ID holds TEXT (default 60 s)
//   copies N | pages FIRST-LAST | collate on|off | job-name TEXT    the dialog's own fields
//   paper CHOICE         the paper size, by the PPD's page-size choice ("A6"): the page format follows it
//   dump                 the shown pane's view tree
//   summary              every pane's summary, a line "PANE: TITLE = VALUE" each (the shown pane saves its
//                        values first, as the system dialog does before its summary)
//   settings             the print settings the panes changed, the paper, and the driver options they chose
//   print FILE           the shown pane's saveValues, every pane's shouldPrint, then the job; answers
//                        "job N"
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/core/Value.h>
#include <platform/print/DestinationSession.h>
#include <platform/print/Paper.h>
#include <platform/print/PrintDialogPlugIn.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class View;
class Window;
}

namespace platform::print {

class QueueOptionsPane;

class PrintPanelHost {
public:
    static constexpr std::string_view errorDomain = "platform.print.host";
    enum ErrorCode : std::int64_t { LoadFailed = 1, NoSuchPane = 2, BadCommand = 3, EventRefused = 4, TimedOut = 5,
        PrintRefused = 6, NoSuchPaper = 7 };

    struct Options {
        std::string queue;
        // Empty: the print-dialog extension that the queue's PPD names (*APDialogExtension, a system path);
        // a queue whose PPD names none, or that has no PPD, shows its own controls.
        std::filesystem::path plugIn;
        // A plug-in that cannot be had or gives no panes leaves the queue its own controls, and why in
        // plugInProblem(), in place of LoadFailed: the dialog a person sees never closes over it.
        bool ownControlsWithoutPlugIn = false;
    };
    // The print settings, page format and PPD start from the queue's defaults and its saved options (the
    // server's and the user's). LoadFailed when the queue cannot be had, and (unless asked for the queue's
    // own controls) when the bundle, its principal object or its panes cannot be had; the error names the
    // plug-in looked for and where.
    static Expected<std::unique_ptr<PrintPanelHost>> open(const Options& options);
    ~PrintPanelHost();
    PrintPanelHost(const PrintPanelHost&) = delete;
    PrintPanelHost& operator=(const PrintPanelHost&) = delete;

    // The plug-in's panes; or the queue's own controls as one pane (QueueOptionsPane::name) where no
    // plug-in gives any.
    std::vector<std::string> paneNames() const;
    // Why a plug-in was looked for and gives no panes; "" when it gives them or none was looked for.
    const std::string& plugInProblem() const { return m_plugInProblem; }
    ui::Window& window();
    // A pane by its name; summaryPaneName shows the summary view of every pane's summary in its place.
    Expected<void> show(std::string_view paneName);
    static constexpr std::string_view summaryPaneName = "Summary";

    // What a pane's summary says: its name and its lines (title, value) in the pane's own order.
    struct PaneSummary {
        std::string pane;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // Every pane that gives a summary, in the panes' order, after the shown pane has saved its values
    // (each pane reloads the settings from the print settings as it sums them up). EventRefused when the
    // shown pane does not let itself be hidden or cannot save.
    Expected<std::vector<PaneSummary>> summaries();
    // The windowed face's dialog: from then on the shown pane sits at the top left of `area` (a view of
    // the window's content) instead of being the window's content; nullptr goes back to that.
    void setPaneArea(std::shared_ptr<ui::View> area);
    // The largest frame size of the panes' views, so a dialog can make room for each.
    std::pair<double, double> largestPaneSize() const;
    // Told the shown pane's size whenever a pane is shown or the shown one changes its size (a folding
    // area), after the host placed it again at the top of the area or made the window the pane's size.
    void setPaneSizeObserver(std::function<void(double width, double height)> observer) { m_paneSizeObserver = std::move(observer); }

    // One script line; its output ("" for none).
    Expected<std::string> run(std::string_view line);
    // Every line in order, their outputs joined; the first failing line ends it, its number in the error.
    Expected<std::string> runScript(std::string_view script);

    // The paper sizes the queue's PPD offers, in its order; none without a PPD.
    const std::vector<Ref<Paper>>& papers() const { return m_papers; }
    // The paper of the page format: the PPD's default size at first, A4 when the queue has no PPD.
    const Paper& paper() const { return *m_paper; }
    // The page format (and the paper information of the print settings) becomes that of the PPD's
    // page-size choice, the system dialog's paper-change notification tells the panes, and the job carries
    // the choice. NoSuchPaper for a choice the PPD does not offer, naming those it does.
    Expected<void> choosePaper(std::string_view choice);
    // The page format the plug-in reads: the paper's rectangles and, for a PPD's paper, its names.
    const Value& pageFormat() const;

    const Value& printSettings() const;
    // Keys of the print settings whose value differs from the one handed to the plug-in.
    Value changedSettings() const;
    // The PPD options chosen, by PPD option key: those the plug-in's panes announced (the last choice of
    // each), or every option as the queue's own controls show it.
    const std::map<std::string, std::string>& driverOptions() const;
    // Every pane's shouldPrint, then the file as one job with the dialog's copies, page range, collation, job
    // name and the driver options; the job's number. PrintRefused, in a person's words, for a file that is
    // not there, and when a pane refuses or the server does.
    Expected<int> print(const std::filesystem::path& file);
    // Whether there is a document to print at `file`: an existing file, not a folder.
    static bool isPrintableFile(const std::filesystem::path& file);

    class Callback;

private:
    PrintPanelHost() = default;
    // Loads the plug-in and its panes for the queue; LoadFailed saying what went wrong.
    Expected<void> loadPlugIn(const std::filesystem::path& plugInPath, const std::string& queue);
    // The view of the pane shown (a plug-in's, the queue's own controls or the summary); none before.
    std::shared_ptr<ui::View> shownView() const;
    void placePane(const std::shared_ptr<ui::View>& view);
    void setPageFormatOf(const Ref<Paper>& paper);
    static std::shared_ptr<ui::View> makeSummaryView(const std::vector<PaneSummary>& summaries, double width, double height);

    Ref<Bundle> m_bundle;
    Ref<Object> m_principal;
    Ref<Callback> m_callback;
    Value m_panes;
    Value m_initialSettings;
    std::vector<Ref<Paper>> m_papers;
    Ref<Paper> m_paper;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::View> m_paneArea;
    PDEPanel* m_shown = nullptr;
    std::unique_ptr<QueueOptionsPane> m_queueOptions;
    bool m_queueOptionsShown = false;
    std::string m_plugInProblem;
    std::shared_ptr<ui::View> m_summaryView;
    // The pane view placed last, followed in its size.
    std::weak_ptr<ui::View> m_placed;
    std::function<void(double, double)> m_paneSizeObserver;
};

} // namespace platform::print
