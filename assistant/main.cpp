// The setup assistant program.
#include <install/ZULPrivilegedAuthorizationManager.h>
#include <torvane/ZULApplicationMain.h>

#include <platform/ui/gtk/GtkBackend.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Windows on the screen when there is a display, unless --headless asks for none.
    platform::ui::gtk::startBackend(std::vector<std::string>(argv, argv + argc));
    // The privileged operations of the installation replace the shell's placeholder before start-up.
    ZULPrivilegedAuthorizationManager::install();
    return ZULApplicationMain::run(argc, argv);
}
