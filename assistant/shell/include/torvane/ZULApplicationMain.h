// The process entry of the setup assistant: the broken-pipe signal ignored, the command line kept, the
// view classes registered, the main window's controller made the application delegate, and the run.
//
// "--dump" launches as usual, waits until the first page is shown (or the run ended), prints the main
// window's view tree on standard output and ends: 0 when the window was shown, 1 otherwise (the alerts
// shown are then printed on standard error).
//
// "--trace-pages" walks through the pages taking every default (Next whenever it is enabled, the first
// button of each alert), printing each page shown and every message sent to the network-setup bundle,
// and ends on the first page that ends the connection side (46 to 52): 0 there, 1 when the walk stops.
// With "--to-completion" it goes on through the finishing pages and ends on an error page of the
// connection (46 to 51) or on the completion page (67). With "--back-from-error" an error page is left
// by Back, page after page, and the walk ends on the choice of connection (11).
// With "--screenshots FOLDER" and windows on a screen, each page is also kept there as
// "page-<sequence>.png" once it is drawn, and what the screen shows of it must match the kit's outline of
// the window (a difference is told on standard error and ends the walk with 1). A page that goes on by
// itself waits until it was kept.
#pragma once

#include <chrono>
#include <filesystem>

class ZULMainWindowController;

class ZULApplicationMain {
public:
    // How long --dump waits for the first page, on the process clock.
    static constexpr auto dumpTimeout = std::chrono::seconds(60);
    static constexpr auto traceTimeout = std::chrono::seconds(240);
    // The whole journey downloads, installs and prints.
    static constexpr auto journeyTimeout = std::chrono::seconds(900);
    static constexpr auto traceStepInterval = std::chrono::milliseconds(250);

    static int run(int argc, char** argv);

private:
    static int runModes(int argc, char** argv);
    static int tracePagesRun(ZULMainWindowController& controller, const std::filesystem::path& screenshots,
        bool toCompletion, bool backFromError);
};
