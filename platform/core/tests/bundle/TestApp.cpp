// The program of the test application: prints what it finds in its own bundle.
#include <platform/core/Bundle.h>

#include <cstdio>

int main()
{
    auto self = platform::Bundle::main();
    if (!self)
        return 1;
    std::printf("%s\n%s\n%s\n", self->identifier().c_str(), self->path().filename().c_str(),
        self->localizedString("greeting").c_str());
    return 0;
}
