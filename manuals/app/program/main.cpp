// The manuals launcher program.
#include <booklampui/BooklampMainInterface.h>

int main(int argc, char** argv)
{
    return BooklampApplicationMain(argc, argv);
}
