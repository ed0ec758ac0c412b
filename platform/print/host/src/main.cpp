// print-panel-host --queue QUEUE [--plug-in BUNDLE] [--file FILE] [--headless]
//                  [--screenshot PNG [--pane NAME]] [SCRIPT]
//
// Loads the print-dialog extension for the queue as the print dialog does. With a script (a file, or
// standard input when there is no display), runs it line by line, writing each line's output; the first
// failing line ends the run with status 1 and its error on standard error. On a display and without a
// script, shows the print dialog with the panes for a person: Print prints FILE ("job N" on standard
// output), Cancel ends with status 1, another printer opens its own panes (or, without a plug-in that gives
// any, its own controls) and the dialog stays open. `--headless` keeps every window off the screen.
// `--screenshot` keeps the dialog's picture, with the pane NAME shown (the first one without `--pane`),
// once it is on the screen, and ends with status 0 ("screenshot PNG").
#include <platform/core/RunLoop.h>
#include <platform/print/PrintPanelDialog.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>
#include <platform/ui/gtk/GtkBackend.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* usage
    = "usage: print-panel-host --queue QUEUE [--plug-in BUNDLE] [--file FILE] [--headless] [--screenshot PNG [--pane NAME]] [SCRIPT]\n";

struct Screenshot {
    std::filesystem::path file;
    std::string pane;
};

int runDialog(platform::print::PrintPanelHost::Options options, const std::filesystem::path& file, const Screenshot& screenshot)
{
    // A person's dialog stays open over any queue: one whose plug-in gives no panes shows its own controls.
    options.ownControlsWithoutPlugIn = true;
    auto dialog
        = platform::print::PrintPanelDialog::open(options, platform::print::PrintPanelDialog::serverQueues(), file);
    if (!dialog) {
        std::fprintf(stderr, "print-panel-host: %s\n", dialog.error().describe().c_str());
        return 1;
    }
    if (!screenshot.file.empty()) {
        auto& host = (*dialog)->host();
        auto& window = host.window();
        if (!screenshot.pane.empty()) {
            // Chosen in the dialog's pane popup, as a person chooses it.
            auto names = host.paneNames();
            auto at = std::find(names.begin(), names.end(), screenshot.pane);
            auto chosen = at == names.end()
                ? platform::Expected<void>(
                    platform::Error("platform.print.host", 2, "no pane \"" + screenshot.pane + "\""))
                : platform::ui::UserEvents::select(window, "pane", std::size_t(at - names.begin()));
            if (!chosen) {
                std::fprintf(stderr, "print-panel-host: %s\n", chosen.error().describe().c_str());
                return 1;
            }
        }
        auto kept = platform::ui::gtk::keepScreenshot(window, screenshot.file);
        window.close();
        if (!kept) {
            std::fprintf(stderr, "print-panel-host: %s\n", kept.error().describe().c_str());
            return 1;
        }
        std::printf("screenshot %s\n", screenshot.file.c_str());
        return 0;
    }
    auto outcome = (*dialog)->run();
    (*dialog)->host().window().close();
    if (outcome == platform::print::PrintPanelDialog::Outcome::Cancelled)
        return 1;
    std::printf("job %d\n", (*dialog)->job());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    platform::print::PrintPanelHost::Options options;
    std::string scriptPath;
    std::filesystem::path file;
    Screenshot screenshot;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--queue" && index + 1 < argc)
            options.queue = argv[++index];
        else if (argument == "--plug-in" && index + 1 < argc)
            options.plugIn = argv[++index];
        else if (argument == "--file" && index + 1 < argc)
            file = argv[++index];
        else if (argument == "--screenshot" && index + 1 < argc)
            screenshot.file = argv[++index];
        else if (argument == "--pane" && index + 1 < argc)
            screenshot.pane = argv[++index];
        else if (argument == "--headless")
            continue;
        else if (scriptPath.empty() && !argument.starts_with("--"))
            scriptPath = argument;
        else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    // Without --plug-in, the one the queue's PPD names.
    if (options.queue.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    platform::RunLoop::setMain(platform::RunLoop::current());
    // Windows on the screen when there is a display, unless --headless asks for none.
    bool windowed = platform::ui::gtk::startBackend(std::vector<std::string>(argv, argv + argc)) == platform::ui::BackendKind::Windowed;
    if (windowed && scriptPath.empty())
        return runDialog(options, file, screenshot);
    if (!screenshot.file.empty()) {
        std::fputs("print-panel-host: a screenshot needs a display and no script\n", stderr);
        return 2;
    }

    std::ostringstream script;
    if (scriptPath.empty()) {
        script << std::cin.rdbuf();
    } else {
        std::ifstream input(scriptPath);
        if (!input) {
            std::fprintf(stderr, "print-panel-host: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        script << input.rdbuf();
    }
    auto host = platform::print::PrintPanelHost::open(options);
    if (!host) {
        std::fprintf(stderr, "print-panel-host: %s\n", host.error().describe().c_str());
        return 1;
    }
    auto output = (*host)->runScript(script.str());
    if (!output) {
        std::fprintf(stderr, "print-panel-host: %s\n", output.error().describe().c_str());
        return 1;
    }
    std::fputs(output->c_str(), stdout);
    return 0;
}
