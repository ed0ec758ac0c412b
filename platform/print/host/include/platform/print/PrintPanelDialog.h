// The print dialog around the host's panes, as a person uses it on a screen: the printer (the server's
// queues), the copies and the page range, which pane shows, and Cancel and Print.
//
// It is made of the view kit's objects only, in the host's window, so the windowed back end draws it and
// headless tests drive it with the kit's user events. Choosing another printer ends the dialog: the
// plug-in's panes belong to one queue, so the caller opens the host anew for the chosen one. Main thread
// only.
#pragma once

#include <platform/print/PrintPanelHost.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class PopUpButton;
class TextField;
class View;
}

namespace platform::print {

class PrintPanelDialog {
public:
    enum class Outcome { Printed, Cancelled, OtherPrinter };

    // Builds the dialog in the host's window and shows its first pane. `queues` fill the printer popup
    // (the host's queue is chosen); Print prints `file` and is disabled without one.
    PrintPanelDialog(PrintPanelHost& host, std::vector<std::string> queues, std::string queue, std::filesystem::path file);
    ~PrintPanelDialog();
    PrintPanelDialog(const PrintPanelDialog&) = delete;
    PrintPanelDialog& operator=(const PrintPanelDialog&) = delete;

    // The queues of the CUPS server, sorted; empty when it cannot be asked.
    static std::vector<std::string> serverQueues();

    // Runs the main run loop until the person prints, cancels (also by closing the window) or chooses
    // another printer.
    Outcome run();
    // What ended the dialog, if it has ended.
    const std::optional<Outcome>& outcome() const { return m_outcome; }
    // The printer chosen in the popup.
    const std::string& chosenQueue() const { return m_chosenQueue; }
    // The job Print made (0 before).
    int job() const { return m_job; }

private:
    void finish(Outcome outcome);
    void print();
    void showStatus(const std::string& text);
    // The window's height made to hold the pane shown (200 points at least).
    void fitPane(double paneHeight);

    PrintPanelHost& m_host;
    std::filesystem::path m_file;
    std::string m_chosenQueue;
    std::optional<Outcome> m_outcome;
    int m_job = 0;
    ui::PopUpButton* m_panes = nullptr;
    ui::TextField* m_copies = nullptr;
    ui::TextField* m_firstPage = nullptr;
    ui::TextField* m_lastPage = nullptr;
    ui::TextField* m_status = nullptr;
    ui::View* m_area = nullptr;
};

} // namespace platform::print
