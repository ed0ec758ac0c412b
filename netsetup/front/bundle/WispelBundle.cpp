// The network-setup bundle's code: its principal class.
#include <netsetup/front/CWispelImpl.h>
#include <netsetup/front/WispelPages.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) platform::Object* SuiteCreatePrincipalObject(const char* className)
{
    if (!className || std::strcmp(className, "CWispel") != 0)
        return nullptr;
    WispelUsePages();
    return new CWispelImpl();
}
