// The collector guard, with and without a collector in the host, and the pane system's pinning.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2GarbageCollectorDisabler.h>

#include <platform/core/TestHook.h>

#include <set>

using namespace calderin_test;

namespace {

class RecordingCollector final : public CDRXV2GarbageCollector {
public:
    bool isEnabled() const override { return m_enabled; }
    void disableCollectorForPointer(const void* pointer) override { m_pinned.insert(pointer); }
    void enableCollectorForPointer(const void* pointer) override { m_pinned.erase(pointer); }
    void collectExhaustively() override { ++m_collections; }

    bool m_enabled = true;
    std::set<const void*> m_pinned;
    int m_collections = 0;
};

class ScopedCollector {
public:
    RecordingCollector* operator->() { return m_collector.get(); }

private:
    std::shared_ptr<RecordingCollector> m_collector = std::make_shared<RecordingCollector>();
    platform::TestHook<CDRXV2GarbageCollector>::Scoped m_installed { m_collector };
};

TEST(CollectorGuard, WithoutACollectorEverythingSucceedsAndNothingHappens)
{
    CDRXV2GarbageCollectorDisabler guard;
    int object = 0;
    EXPECT_FALSE(guard.isRunningOnGarbageCollection());
    EXPECT_FALSE(guard.isCurrentGarbageCollectorStateEnable());
    EXPECT_EQ(CDRXV2GarbageCollectorDisabler::getNSGarbageCollector(), nullptr);
    EXPECT_EQ(guard.disableGarbageCollectorPointer(&object), 0);
    EXPECT_EQ(guard.enableGarbageCollectorPointer(&object), 0);
    EXPECT_EQ(guard.collectGarbageCollector(), 0);
}

TEST(CollectorGuard, PinsAndCollectsOnlyWhileTheCollectorIsOn)
{
    ScopedCollector collector;
    CDRXV2GarbageCollectorDisabler guard;
    int object = 0;
    EXPECT_TRUE(guard.isRunningOnGarbageCollection());
    EXPECT_EQ(guard.disableGarbageCollectorPointer(&object), 0);
    EXPECT_EQ(collector->m_pinned.count(&object), 1u);
    EXPECT_EQ(guard.enableGarbageCollectorPointer(&object), 0);
    EXPECT_TRUE(collector->m_pinned.empty());
    EXPECT_EQ(guard.collectGarbageCollector(), 0);
    EXPECT_EQ(collector->m_collections, 1);

    collector->m_enabled = false;
    EXPECT_FALSE(guard.isCurrentGarbageCollectorStateEnable());
    EXPECT_EQ(guard.collectGarbageCollector(), 0);
    EXPECT_EQ(collector->m_collections, 1);
}

TEST(CollectorGuard, ThePaneSystemPinsItsMembersInACollectingHost)
{
    DriverSandbox sandbox;
    sandbox.writePlugInBundle();
    ScopedModelData data(standardModelData());
    ScopedCollector collector;
    PaneSystem system;
    ASSERT_EQ(system.status(), 0);
    EXPECT_EQ(collector->m_pinned.count(system->getCocoaPDEPlugInCallbackHost()), 1u);
    EXPECT_EQ(collector->m_pinned.count(system->getPDEDataManager()), 1u);
    EXPECT_EQ(collector->m_pinned.count(system->getSystemPath()), 1u);
    EXPECT_EQ(collector->m_pinned.count(system->getNSUIManager()), 1u);
}

} // namespace
