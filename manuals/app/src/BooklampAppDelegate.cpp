// The launcher's application delegate.
#include <booklampui/BooklampAppDelegate.h>

#include <booklamp/CAppletLogManager.h>

#include <platform/core/Bundle.h>

#include <algorithm>

void BooklampAppDelegate::applicationWillFinishLaunching(platform::ui::Application& application)
{
    const auto& mainMenu = application.mainMenu();
    if (!mainMenu || mainMenu->numberOfItems() == 0)
        return;
    const auto& submenu = mainMenu->itemAt(0)->submenu();
    if (!submenu)
        return;
    auto bundle = platform::Bundle::main();
    for (const auto& item : submenu->items()) {
        bool standard = std::find(localizedMenuTitles.begin(), localizedMenuTitles.end(), item->title())
            != localizedMenuTitles.end();
        if (standard)
            item->setTitle(bundle ? bundle->localizedString(item->title(), "") : std::string());
    }
}

void BooklampAppDelegate::applicationDidFinishLaunching(platform::ui::Application&)
{
    CAppletLogManager::sharedManager()->countupLaunch();
}

void BooklampAppDelegate::windowWillClose(platform::ui::Window&)
{
    platform::ui::Application::shared().terminate();
}
