// The manuals launcher program. `--screenshot PNG` keeps the main window's picture once it is on the
// screen and ends ("screenshot PNG"), for a demo or a report of what a person saw.
#include <booklampui/BooklampMainInterface.h>

#include <platform/ui/gtk/GtkBackend.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // Windows on the screen when there is a display, unless --headless asks for none.
    platform::ui::gtk::startBackend(std::vector<std::string>(argv, argv + argc));
    std::filesystem::path screenshot;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--screenshot")
            screenshot = argv[i + 1];
    if (screenshot.empty())
        return BooklampApplicationMain(argc, argv);
    return BooklampApplicationMain(argc, argv, [&](platform::ui::Window& window) {
        auto kept = platform::ui::gtk::keepScreenshot(window, screenshot);
        if (!kept) {
            std::fprintf(stderr, "Booklamp: %s\n", kept.error().describe().c_str());
            return 1;
        }
        std::printf("screenshot %s\n", screenshot.c_str());
        return 0;
    });
}
