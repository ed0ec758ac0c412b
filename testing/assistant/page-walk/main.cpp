// torvane-page-walk: the setup assistant's pages walked as a person who takes every default would walk
// them (PageWalk), for the page traces, the journeys and the demo. It starts the assistant as its program
// does, as the application bundle given by "--app" (default: the built Torvane.app), whose resources,
// network-setup bundle and helpers it uses.
//
// Usage: torvane-page-walk [--app TORVANE.app] [--headless] [--screenshots FOLDER] [--to-completion]
//                          [--back-from-error] [--cancel-connection-sheets]
#include <testing/assistant/PageWalk.h>

#include <install/ZULPrivilegedAuthorizationManager.h>
#include <torvane/ZULApplicationMain.h>

#include <platform/core/Bundle.h>
#include <platform/ui/gtk/GtkBackend.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv, argv + argc);
    PageWalk::Options options;
    std::filesystem::path app = TORVANE_APP;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        options.toCompletion = options.toCompletion || argument == "--to-completion";
        options.backFromError = options.backFromError || argument == "--back-from-error";
        options.cancelConnectionSheets = options.cancelConnectionSheets || argument == "--cancel-connection-sheets";
        if (argument == "--screenshots" && i + 1 < arguments.size())
            options.screenshots = arguments[++i];
        else if (argument == "--app" && i + 1 < arguments.size())
            app = arguments[++i];
    }
    auto bundle = platform::Bundle::withPath(app);
    if (!bundle) {
        std::cerr << "torvane-page-walk: no application bundle at " << app << '\n';
        return 2;
    }
    platform::Bundle::setMain(bundle);
    platform::ui::gtk::startBackend(arguments);
    ZULPrivilegedAuthorizationManager::install();
    auto controller = ZULApplicationMain::prepare(arguments);
    if (!controller)
        return 1;
    PageWalk::registerClasses();
    int status = PageWalk::run(*controller, options);
    ZULApplicationMain::finish();
    return status;
}
