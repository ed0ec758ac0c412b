// A walk through the setup assistant's pages as a person who takes every default would make it, for the
// page traces, the journeys and the demo: the test page printed, Next whenever it is enabled, no sheet is
// up and the page awaits no answer, the first button of every alert, and on a sheet its first row and its
// right-hand button (the list of printers found on the choice of connection is cancelled when the
// settings chose the connection). Each page shown, every message sent to the network-setup bundle and
// every address the assistant hands to the desktop (which the walk does not open) is printed on standard
// output; every page, sheet and alert is looked at as a person would, and an empty
// body or a blank button is printed and fails the walk.
//
// The walk drives the assistant's own start-up from outside its pages: it hears each page the main area
// shows as the page's view joins the main area's container (a class of its own stands in for the
// layouts' ZULMainContentView), becomes the delegate of each page shown so that a page going on by itself
// waits until it was kept, and sends to the bundle through a client of its own in the sequencer's
// services. Main thread only.
#pragma once

#include <chrono>
#include <filesystem>

class ZULMainWindowController;

class PageWalk {
public:
    struct Options {
        // With windows on a screen, each page is kept there as "page-<sequence>.png" once it is drawn, and
        // what the screen shows of it must match the kit's outline of the window.
        std::filesystem::path screenshots;
        // On through the finishing pages and the software-update check that follows Setup Complete, to an
        // error page of the connection (46 to 51) or the end of the run; otherwise the walk ends on the
        // first page that ends the connection side (46 to 52).
        bool toCompletion = false;
        // An error page is left by Back, page after page, and the walk ends on the choice of connection.
        bool backFromError = false;
        // A sheet of the network-setup bundle on a connection page is cancelled, not answered.
        bool cancelConnectionSheets = false;
    };

    static constexpr auto traceTimeout = std::chrono::seconds(240);
    // The whole journey downloads, installs and prints.
    static constexpr auto journeyTimeout = std::chrono::seconds(900);
    static constexpr auto stepInterval = std::chrono::milliseconds(250);
    // How long a page may take to reach the screen.
    static constexpr auto screenTimeout = std::chrono::seconds(60);

    // Registers the walk's stand-in of the page container; before the main area is made.
    static void registerClasses();
    // Walks the pages of the assistant whose application delegate `controller` is, from its launch; the
    // exit status: 0 when the walk reached its end with everything shown as it should be.
    static int run(ZULMainWindowController& controller, const Options& options);
};
