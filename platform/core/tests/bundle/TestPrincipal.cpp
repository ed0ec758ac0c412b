// The code of the test bundle: two classes made through the bundle's factory.
#include <platform/core/Bundle.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> g_liveObjects { 0 };

class Counted : public platform::Object {
public:
    Counted() { ++g_liveObjects; }
    ~Counted() override { --g_liveObjects; }
};

} // namespace

class TestPrincipal : public Counted {
public:
    std::string description() const override { return "TestPrincipal of CoreTestKit"; }
};

namespace kit {
class TestHelper : public Counted {
public:
    std::string description() const override { return "kit::TestHelper of CoreTestKit"; }
};
} // namespace kit

SUITE_EXPORT_PRINCIPAL_CLASSES(TestPrincipal, kit::TestHelper)

extern "C" __attribute__((visibility("default"))) int CoreTestKitLiveObjects() { return g_liveObjects.load(); }

// A plug-in instance: the tests read it through the same layout.
struct CoreTestKitInstance {
    int magic;
    SuiteUUIDBytes type;
};

extern "C" __attribute__((visibility("default"))) void* CoreTestKitPlugInFactory(void*, const SuiteUUIDBytes* type)
{
    static const unsigned char served[16] = { 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x47, 0x89, 0x8A, 0xBC, 0xDE, 0xF0,
        0x12, 0x34, 0x56, 0x78 };
    static CoreTestKitInstance instance;
    if (!type || std::memcmp(type->bytes, served, sizeof served) != 0)
        return nullptr;
    instance.magic = 42;
    instance.type = *type;
    return &instance;
}
