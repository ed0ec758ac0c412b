// The manuals launcher program.
#include <booklampui/BooklampMainInterface.h>

#include <platform/ui/gtk/GtkBackend.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Windows on the screen when there is a display, unless --headless asks for none.
    platform::ui::gtk::startBackend(std::vector<std::string>(argv, argv + argc));
    return BooklampApplicationMain(argc, argv);
}
