// The setup assistant program.
#include <torvane/ZULApplicationMain.h>

int main(int argc, char** argv)
{
    return ZULApplicationMain::run(argc, argv);
}
