// The setup assistant program.
#include <install/ZULPrivilegedAuthorizationManager.h>
#include <torvane/ZULApplicationMain.h>

int main(int argc, char** argv)
{
    // The privileged operations of the installation replace the shell's placeholder before start-up.
    ZULPrivilegedAuthorizationManager::install();
    return ZULApplicationMain::run(argc, argv);
}
