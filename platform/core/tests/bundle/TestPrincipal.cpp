// The code of the test bundle: two classes made through the bundle's factory.
#include <platform/core/Bundle.h>

#include <atomic>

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
