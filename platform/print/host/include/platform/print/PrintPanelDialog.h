// The print dialog around the host's panes, as a person uses it on a screen: the printer (the server's
// queues), the copies and the page range, the paper size, which pane shows, and Cancel and Print.
//
// It is made of the view kit's objects only, in the host's window, so the windowed back end draws it and
// headless tests drive it with the kit's user events. Choosing another printer opens the host anew for
// that queue, since the plug-in's panes belong to one queue, and builds the dialog again in the new host's
// window: a queue without a plug-in shows its own controls. What the dialog refuses is said in a person's
// words under the pane, and the dialog stays open. Main thread only.
#pragma once

#include <platform/print/PrintPanelHost.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class PopUpButton;
class TextField;
class View;
}

namespace platform::print {

class PrintPanelDialog {
public:
    enum class Outcome { Printed, Cancelled };

    // Opens the host for `options.queue` and builds the dialog in its window, the first pane shown.
    // `queues` fill the printer popup (the queue is chosen); Print prints `file` and is disabled while
    // there is no such file. The host's error when the queue cannot be had. The plug-in of `options` is
    // that queue's: another queue chosen gets the one its PPD names.
    static Expected<std::unique_ptr<PrintPanelDialog>> open(
        PrintPanelHost::Options options, std::vector<std::string> queues, std::filesystem::path file);
    ~PrintPanelDialog();
    PrintPanelDialog(const PrintPanelDialog&) = delete;
    PrintPanelDialog& operator=(const PrintPanelDialog&) = delete;

    // The queues of the CUPS server, sorted; empty when it cannot be asked.
    static std::vector<std::string> serverQueues();

    // The host of the printer chosen now, with its window.
    PrintPanelHost& host() { return *m_host; }
    // Runs the main run loop until the person prints or cancels (also by closing the window).
    Outcome run();
    // What ended the dialog, if it has ended.
    const std::optional<Outcome>& outcome() const { return m_outcome; }
    // The printer chosen in the popup.
    const std::string& chosenQueue() const { return m_options.queue; }
    // The job Print made (0 before).
    int job() const { return m_job; }
    // What the dialog says under the pane ("" when nothing).
    std::string status() const;

private:
    PrintPanelDialog(std::unique_ptr<PrintPanelHost> host, PrintPanelHost::Options options,
        std::vector<std::string> queues, std::filesystem::path file);
    // The dialog's views in the host's window, the host's first pane shown; the fields keep their texts.
    void build(const std::string& copies, const std::string& firstPage, const std::string& lastPage);
    // Gives the host's window back as the host made it.
    void tearDown();
    void choosePrinter(const std::string& queue);
    void finish(Outcome outcome);
    void print();
    // What the dialog says, and what more its tool tip tells.
    void showStatus(const std::string& text, const std::string& more = {});
    // The window's height made to hold the pane shown (200 points at least).
    void fitPane(double paneHeight);

    std::unique_ptr<PrintPanelHost> m_host;
    // What the dialog was opened with, and the queue shown now.
    PrintPanelHost::Options m_given;
    PrintPanelHost::Options m_options;
    std::vector<std::string> m_queues;
    std::filesystem::path m_file;
    std::optional<Outcome> m_outcome;
    int m_job = 0;
    ui::PopUpButton* m_printers = nullptr;
    ui::PopUpButton* m_panes = nullptr;
    ui::TextField* m_copies = nullptr;
    ui::TextField* m_firstPage = nullptr;
    ui::TextField* m_lastPage = nullptr;
    ui::TextField* m_status = nullptr;
    ui::View* m_area = nullptr;
};

} // namespace platform::print
