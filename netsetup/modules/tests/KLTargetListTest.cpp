// Targets, target lists and merging probed devices into a list.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/CKLTargetList.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Creates the missing nodes on the way, so a test can fill a target that has no definition.
void set(CKLTarget& target, const char* path, const char* value)
{
    target.GetRootProperty()->PathToProperty(path, true)->Set(CKLString(value));
}

// Looks the path up without creating it and returns a marker for a missing node, so that a missing
// node and an empty one stay distinguishable.
std::string get(CKLTarget& target, const char* path)
{
    CKLProperty* node = target.GetRootProperty()->PathToProperty(path, false);
    return node ? std::string(static_cast<const char*>(node->ToString(""))) : std::string("<none>");
}

// Conditions belong to the controller, not to a list, so they apply to all lists of that
// controller.
void addCondition(CKLModuleController& controller, const char* path)
{
    controller.GetMargeConditionList()->Add()->SetPropertyPath(path);
}

struct ListFixture {
    explicit ListFixture(CKLCMApiConfig* config = nullptr) : framework(
        R"(<Instance name="First" module="KLMDProbe"/><Instance name="Second" module="KLMDProbe"/>)", config) {}
    // The body runs before the members are destroyed, so the list goes while the framework it came
    // from still exists.
    ~ListFixture() { list->Destroy(); }
    // The order of the members matters: controller refers into framework, and list is created
    // through controller.
    Framework framework;
    CKLModuleController& controller = framework.controller;
    CKLTargetList* list = controller.CreateTargetList();

    // Returns the list's own pointer, which stays in the list; ListFixture destroys the list, not
    // this target.
    CKLTarget* listed(const char* mac, const char* name)
    {
        CKLTarget* target = list->Add(controller.CreateTarget());
        set(*target, "KLPC.MACAddress", mac);
        set(*target, "KLPC.Name", name);
        return target;
    }
};

} // namespace

TEST(KLTargetList, MargeOrAddTargetFollowsTheMergeConditions)
{
    // The entry is always MAC 00:11, name office, with a location but no serial. The probed target
    // has the name lab and a serial but no location. Each case only changes the conditions and the
    // probed MAC.
    struct Case {
        const char* label;
        std::vector<const char*> conditions;
        const char* probedMac;
        bool merged;
    };
    const Case cases[] = {
        {"no condition: always a new copy", {}, "00:11", false},
        {"same MAC merges", {"KLPC.MACAddress"}, "00:11", true},
        {"other MAC adds", {"KLPC.MACAddress"}, "00:22", false},
        {"every condition must hold", {"KLPC.MACAddress", "KLPC.Name"}, "00:11", false},
        {"a path missing in the entry", {"KLPC.Serial"}, "00:11", false},
        {"a path missing in the probed target", {"KLPC.Location"}, "00:11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new fixture for each case, because the conditions added to a controller would
        // otherwise pile up.
        ListFixture f;
        for (const char* path : c.conditions)
            addCondition(f.controller, path);
        CKLTarget* entry = f.listed("00:11", "office");
        set(*entry, "KLPC.Location", "hall");
        // This target lives on the stack, so the list may copy from it but must never keep or
        // delete it.
        CKLTarget probed;
        set(probed, "KLPC.MACAddress", c.probedMac);
        set(probed, "KLPC.Name", "lab");
        set(probed, "KLPC.Serial", "S1");
        // Starts with the wrong answer, so the check below passes only if the call really writes
        // the flag.
        bool merged = !c.merged;
        CKLTarget* result = f.list->MargeOrAddTarget(&probed, merged);
        EXPECT_EQ(merged, c.merged);
        EXPECT_NE(result, &probed);
        EXPECT_EQ(f.list->GetCount(), c.merged ? 1 : 2);
        // Merging writes into the existing entry: the name becomes lab, while the location, which
        // the probed target does not have, stays.
        if (c.merged) {
            EXPECT_EQ(result, entry);
            EXPECT_EQ(get(*entry, "KLPC.Name"), "lab");
            EXPECT_EQ(get(*entry, "KLPC.Location"), "hall");
        } else {
            // The new entry is a copy that belongs to the list and has only what was probed. The
            // old entry is left as it was.
            EXPECT_EQ(result->GetTargetList(), f.list);
            EXPECT_EQ(get(*result, "KLPC.MACAddress"), c.probedMac);
            EXPECT_EQ(get(*result, "KLPC.Location"), "<none>");
            EXPECT_EQ(get(*entry, "KLPC.Name"), "office");
        }
    }
}

TEST(KLTargetList, TheProbedTargetStaysTheCallersAndIsNeverCompared)
{
    ListFixture f;
    addCondition(f.controller, "KLPC.MACAddress");
    bool merged = true;
    // A null target is answered with null, and the flag is not written, so it still holds the
    // value set above.
    EXPECT_EQ(f.list->MargeOrAddTarget(nullptr, merged), nullptr);
    EXPECT_TRUE(merged);

    // A probed target that is itself an entry matches no entry but itself, so a copy is added.
    CKLTarget* entry = f.listed("00:11", "office");
    // The only entry with this MAC is the probed target itself, and that one is skipped. Otherwise
    // the target would be merged into itself and no copy would appear.
    CKLTarget* copy = f.list->MargeOrAddTarget(entry, merged);
    EXPECT_FALSE(merged);
    EXPECT_NE(copy, entry);
    EXPECT_EQ(f.list->GetCount(), 2);
}

TEST(KLTargetList, AFullListStillMergesButTakesNoNewDevice)
{
    ListFixture f;
    addCondition(f.controller, "KLPC.MACAddress");
    // The entries get the MACs 0, 1, 2 and so on up to the limit, so each is different and 7
    // matches exactly one of them.
    for (int i = 0; i < CKLTargetList::kMaxProbedTargets; ++i)
        f.listed(std::to_string(i).c_str(), "device");
    CKLTarget probed;
    set(probed, "KLPC.MACAddress", "7");
    set(probed, "KLPC.Name", "renamed");
    bool merged = false;
    // The limit concerns new entries only. A device that is already listed can still be updated
    // when the list is full.
    CKLTarget* result = f.list->MargeOrAddTarget(&probed, merged);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(merged);
    EXPECT_EQ(get(*result, "KLPC.Name"), "renamed");

    set(probed, "KLPC.MACAddress", "new");
    // No entry matches and there is no room, so the result is null, the flag is set to false and
    // the list does not grow.
    EXPECT_EQ(f.list->MargeOrAddTarget(&probed, merged), nullptr);
    EXPECT_FALSE(merged);
    EXPECT_EQ(f.list->GetCount(), CKLTargetList::kMaxProbedTargets);
    f.list->RemoveAll();
}

TEST(KLTarget, AReplacedCredentialLeavesNoByteOfItBehind)
{
    // The shorter new text lands in the old buffer: what followed it there is zero, not the rest
    // of the old password. Setting a credential to itself keeps it.
    CKLTarget target;
    // Both credentials go through the same steps, since each has its own buffer.
    for (bool newPassword : {false, true}) {
        SCOPED_TRACE(newPassword);
        // These lambdas hide the file's set and get inside the loop. The getter returns a
        // reference, so the pointer taken from it below is the target's own buffer and not that of
        // a copy.
        auto set = [&](const char* text) { newPassword ? target.SetNewPassword(text) : target.SetPassword(text); };
        auto get = [&]() -> const CKLString& { return newPassword ? target.GetNewPassword() : target.GetPassword(); };
        set("correct horse");
        const char* buffer = get();
        set("ab");
        // This has to hold before the buffer is read. Had the text moved elsewhere, the old
        // pointer might no longer be valid, and the assertion ends the test first.
        ASSERT_EQ(static_cast<const char*>(get()), buffer);
        // The old text is 13 characters long, the new one 2, so the remaining 11 bytes must all be
        // zero.
        EXPECT_EQ(std::string(buffer, 13), std::string("ab\0\0\0\0\0\0\0\0\0\0\0", 13));
        set(get());
        // The argument was the target's own text. Wiping the buffer before copying from it would
        // have left nothing.
        EXPECT_STREQ(get(), "ab");
        set(nullptr);
        // A null credential is accepted and clears the old one.
        EXPECT_EQ(get().GetLength(), 0);
    }
}

TEST(KLTarget, AssignCopiesTreeAndTagButNeverCredentials)
{
    Framework f;
    CKLModuleController& controller = f.controller;
    CKLTarget source;
    set(source, "KLPC.Name", "lab");
    // Only the address matters: the tag is copied as a pointer and its target is not touched.
    int tag = 0;
    source.SetTag(&tag);
    source.SetUserName("admin");
    source.SetPassword("secret");
    source.SetNewPassword("next");
    CKLTarget* copy = controller.CreateTarget();
    // The copy gets a password of its own first, to show that assignment neither copies the
    // source's credentials nor erases those already there.
    copy->SetPassword("own");
    *copy = source;
    EXPECT_EQ(get(*copy, "KLPC.Name"), "lab");
    EXPECT_EQ(copy->GetTag(), &tag);
    EXPECT_EQ(copy->GetUserName().GetLength(), 0);
    EXPECT_EQ(std::string(copy->GetPassword()), "own");
    EXPECT_EQ(copy->GetNewPassword().GetLength(), 0);
    // The trace text is made for logs, so the password must not turn up in it.
    EXPECT_EQ(std::string(copy->ToTraceStringProperties("dev")).find("secret"), std::string::npos);

    CKLTarget empty;
    *copy = empty;
    // Assigning an empty target has emptied the tree too. Without a name there is nothing to
    // print, and with one only the heading remains.
    EXPECT_EQ(std::string(copy->ToTraceStringProperties(nullptr)), "");
    EXPECT_EQ(std::string(copy->ToTraceStringProperties("dev")), "dev\n");
    copy->Destroy(true);
}

TEST(KLTargetList, RemoveAtTakesOutOneEntryPerCall)
{
    ListFixture f;
    CKLTarget* twice = f.listed("00:11", "a");
    // Add does not check for duplicates: the same pointer now takes up two entries.
    f.list->Add(twice);
    CKLTarget stranger;
    // The second argument asks for the target to be destroyed as well. A target that is not in the
    // list is ignored even then, which matters here because this one is on the stack.
    f.list->RemoveAt(&stranger, true);
    EXPECT_EQ(f.list->GetCount(), 2);
    // One of the two entries goes and the other keeps the target in the list, where the fixture's
    // destructor releases it.
    f.list->RemoveAt(twice, false);
    EXPECT_EQ(f.list->GetCount(), 1);
    EXPECT_EQ(f.list->Add(nullptr), nullptr);
    EXPECT_EQ(f.list->GetCount(), 1);
}

TEST(KLTarget, StopStopsAndDetachesItsInstances)
{
    ListFixture f;
    CKLTarget* target = f.controller.CreateTarget();
    CKLModuleInstance* first = f.controller.CreateModuleInstance(target, "First", nullptr);
    CKLModuleInstance* second = f.controller.CreateModuleInstance(target, "Second", nullptr);
    EXPECT_EQ(target->GetModuleInstanceCount(), 2);
    // Creating an instance attaches it to the target, and destroying it takes it off again without
    // help from the target.
    second->Destroy();
    EXPECT_EQ(target->GetModuleInstanceCount(), 1);

    // The instance is now attached twice. Stop has to empty the list of instances all the same.
    target->addModuleInstance(first);
    target->Stop();
    EXPECT_EQ(target->GetModuleInstanceCount(), 0);
    EXPECT_TRUE(first->IsStop());
    // Stop cuts the link but does not delete the instance, so the test still has to destroy it
    // below.
    EXPECT_EQ(first->getTarget(), nullptr);
    // With no instance left, a second Stop has nothing to do and does no harm.
    target->Stop();
    target->Destroy(false);
    first->Destroy();
}

TEST(KLTarget, AnInstanceThatFailsToStopKeepsNeitherItsTargetNorTheOthers)
{
    ListFixture f;
    CKLTarget* target = f.list->Add(f.controller.CreateTarget());
    CKLModuleInstance* first = f.controller.CreateModuleInstance(target, "First", nullptr);
    CKLModuleInstance* second = f.controller.CreateModuleInstance(target, "Second", nullptr);
    int stops = 0;
    // The counter goes up on each stop, but only the first one throws. The second instance would
    // never be counted if the exception ended the loop over the instances.
    f.framework.probe->onStop = [&](CKLModuleInstance*, CKLModuleParamCollection*) {
        if (stops++ == 0)
            KL_THROW(EKLIOException, "test", "test", "stop", 5);
    };
    // The exception reaches the caller only after the work is done: the target has left its list
    // and both instances have been stopped and detached.
    EXPECT_TRUE(raises<EKLIOException>([&] { target->Destroy(false); }));
    EXPECT_EQ(f.list->GetCount(), 0);
    EXPECT_EQ(stops, 2);
    for (CKLModuleInstance* instance : {first, second}) {
        // The instance whose stop threw is detached like the other one. A pointer left in it would
        // lead to a deleted target.
        EXPECT_EQ(instance->getTarget(), nullptr);
        EXPECT_TRUE(instance->IsStop());
        instance->Destroy();
    }
}

TEST(KLTarget, DeletingATargetAndItsInstanceAtOnceTouchesNeitherAfterItIsFreed)
{
    ListFixture f;
    // Which thread gets there first varies, so the race is repeated to meet different orders. Each
    // side follows a pointer to the other: the instance to detach, the target to stop.
    for (int round = 0; round < 50; ++round) {
        CKLTarget* target = f.controller.CreateTarget();
        CKLModuleInstance* chain = f.controller.CreateModuleInstance(target, "First", nullptr);
        std::thread instanceGoes([&] { chain->Destroy(); });
        std::thread targetGoes([&] { target->Destroy(true); });
        instanceGoes.join();
        targetGoes.join();
    }
    // One deletion in each of the 50 rounds: no instance was lost and none deleted twice. The log
    // is read only after both threads have been joined.
    EXPECT_EQ(std::count(f.framework.log.begin(), f.framework.log.end(), "probe delete instance"), 50);
}

TEST(KLTargetList, AListStillReleasesEveryTargetWhenOneFailsToGo)
{
    ListFixture f;
    CKLTarget* failing = f.list->Add(f.controller.CreateTarget());
    f.list->Add(f.controller.CreateTarget());
    CKLModuleInstance* chain = f.controller.CreateModuleInstance(failing, "First", nullptr);
    // Stopping throws without exception here, but only the first target has an instance, so the
    // second one would remain only if RemoveAll gave up early.
    f.framework.probe->onStop = [](CKLModuleInstance*, CKLModuleParamCollection*) {
        KL_THROW(EKLIOException, "test", "test", "stop", 5);
    };
    EXPECT_TRUE(raises<EKLIOException>([&] { f.list->RemoveAll(); }));
    EXPECT_EQ(f.list->GetCount(), 0);
    EXPECT_EQ(chain->getTarget(), nullptr);
    // The hook is taken away before the chain is destroyed, so the throwing handler cannot run
    // again.
    f.framework.probe->onStop = nullptr;
    chain->Destroy();
}

namespace {

// Posts a callback for itself while it is being destroyed, as a module thread still running would.
class PostingTarget : public CKLTarget {
public:
    // By now the controller must already refuse callbacks for this target. One that was queued
    // here would be delivered with a pointer to a deleted object.
    void onDestroy() override
    {
        getModuleController()->PostCallbackUser(nullptr, this, nullptr, 0, nullptr, nullptr);
        destroyed = true;
    }
    // Static, because the object itself is gone when the test looks at the flag.
    static inline bool destroyed = false;
};

} // namespace

TEST(KLModuleController, DeleteTargetDropsItsCallbacksAndLeavesItsList)
{
    CKLCMApiConfig config;
    config.SetNewDeleteTargetFunc(
        [](CKLCMApi* api) -> CKLTarget* {
            auto* target = new PostingTarget;
            // onDestroy reaches the controller through the api, so the hook has to set it on each
            // target it makes.
            target->SetApi(api);
            return target;
        },
        [](CKLCMApi*, CKLTarget* target) { delete target; });
    ListFixture f(&config);
    CKLTarget* doomed = f.list->Add(f.controller.CreateTarget());
    CKLTarget* other = f.list->Add(f.controller.CreateTarget());
    // One callback waits for each target, so the count below can tell whose was dropped.
    f.controller.PostCallbackUser(nullptr, doomed, nullptr, 0, nullptr, nullptr);
    f.controller.PostCallbackUser(nullptr, other, nullptr, 0, nullptr, nullptr);
    doomed->Destroy(false);
    EXPECT_TRUE(PostingTarget::destroyed);
    EXPECT_EQ(f.list->GetCount(), 1);
    // Of three posts, the one waiting for the deleted target and the one it posted during its own
    // destruction are gone. Only the other target's is left.
    EXPECT_EQ(f.controller.GetQueuedCallbackCount(), 1);
    // The mark is lifted once the target is gone: a new target at the same address is heard.
    f.controller.PostCallbackUser(nullptr, doomed, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(f.controller.GetQueuedCallbackCount(), 2);

    // Removing without destroying leaves the target alive and outside the list, so it has to be
    // destroyed separately.
    f.list->RemoveAt(other, false);
    other->Destroy(false);
    EXPECT_EQ(f.list->GetCount(), 0);
}

namespace {

// Records, per thread, which locks are held when another is taken.
struct LockOrder {
    // Names of the locks this thread holds, the latest one last. Each thread has its own, while
    // seen is shared by all threads and protected by guard.
    static inline thread_local std::vector<std::string> held;
    static inline std::mutex guard;
    static inline std::set<std::pair<std::string, std::string>> seen;

    // Each lock already held gives a pair of outer and new name. Equal names are skipped, so
    // taking the same lock again, or one of the same kind, is not recorded as an order.
    static void taking(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(guard);
        for (const std::string& outer : held)
            if (outer != name)
                seen.insert({outer, name});
        held.push_back(name);
    }
    // Searches from the end, so for a lock taken more than once the latest hold is removed and the
    // earlier one remains.
    static void released(const std::string& name)
    {
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            if (*it == name) {
                // The base of a reverse iterator points one past its element, so it is moved on by
                // one first. With list and controller held, releasing list finds index 0, and the
                // erase removes index 0.
                held.erase(std::next(it).base());
                break;
            }
    }
};

// One of the engine's lockables whose Lock and Unlock report to LockOrder under `name`.
template <typename Base> class Ordered : public Base {
public:
    // The base is constructed first. A lock it takes in its constructor is not reported, since
    // virtual calls do not reach this class yet.
    template <typename... Args> explicit Ordered(const char* name, Args... args) : Base(args...), m_name(name) {}
    bool Lock() override
    {
        // Reported before the lock is really taken, so an attempt that has to wait is recorded
        // too.
        LockOrder::taking(m_name);
        return Base::Lock();
    }
    bool Unlock() override
    {
        LockOrder::released(m_name);
        return Base::Unlock();
    }

private:
    std::string m_name;
};

} // namespace

// A module API whose controller reports its lock to LockOrder.
class OrderedApi : public CKLCMApi {
public:
    // Code that asks this api for its controller gets the reporting one, so its locks are
    // recorded.
    CKLModuleController* getModuleController() override { return &ordered; }
    Ordered<CKLModuleController> ordered{"controller"};
};

TEST(KLTargetList, ListTargetAndControllerLocksAreTakenInOneOrder)
{
    // The pairs are static, so those of an earlier run would otherwise be counted here.
    LockOrder::seen.clear();
    std::vector<std::string> log;
    OrderedApi api;
    CKLModuleController& controller = api.ordered;
    CKLCMApiConfig config;
    // Targets and lists are made by hooks so that each one is of the reporting kind. The hook sets
    // the api itself, since the constructor is given only the name.
    config.SetNewDeleteTargetFunc(
        [](CKLCMApi* a) -> CKLTarget* {
            auto* target = new Ordered<CKLTarget>("target");
            target->SetApi(a);
            return target;
        },
        [](CKLCMApi*, CKLTarget* target) { delete target; });
    config.SetNewDeleteTargetListFunc(
        [](CKLCMApi* a) -> CKLTargetList* {
            auto* list = new Ordered<CKLTargetList>("list");
            list->SetApi(a);
            return list;
        },
        [](CKLCMApi*, CKLTargetList* list) { delete list; });
    controller.Initialize(&api, &config, nullptr);
    // The module is added before the mapping that refers to it is analysed.
    controller.AddModuleStaticLibrary("A", new RecordingModule(log, "a"));
    auto mapping = parseXml(R"(<ModuleMapping><Instance name="F" module="A"/></ModuleMapping>)");
    controller.AnalyzeModuleMapping(mapping->GetRootElement());
    addCondition(controller, "KLPC.MACAddress");
    CKLTargetList* list = controller.CreateTargetList();

    // Every path between a list and the controller, each on its own thread as in discovery.
    auto fill = [&](int from) {
        for (int i = from; i < from + 4; ++i) {
            // Probed targets are plain ones whose locks are not recorded. Only the copies made by
            // the list come from the hook.
            CKLTarget probed;
            set(probed, "KLPC.MACAddress", std::to_string(i % 3).c_str());
            bool merged = false;
            list->MargeOrAddTarget(&probed, merged);
        }
    };
    std::thread a(fill, 0);
    std::thread b(fill, 4);
    a.join();
    b.join();
    // One thread brings the MACs 0, 1, 2, 0 and the other 1, 2, 0, 1. Three entries come out only
    // if comparing and adding happen as one step; otherwise two threads could both add the same
    // MAC.
    EXPECT_EQ(list->GetCount(), 3);
    CKLTargetIterator it = list->Iterator();
    CKLTarget* first = it.Current();
    it.Next();
    CKLTarget* second = it.Current();
    // The target gets an instance, so deleting it has to go through stopping and detaching as
    // well.
    CKLModuleInstance* instance = controller.CreateModuleInstance(first, "F", nullptr);
    // Two opposite ways into the list at once: one target leaves it while deleting itself, the
    // other is removed and destroyed by the list. If they took the locks in opposite order, the
    // set would show it.
    std::thread deleter([&] { first->Destroy(false); });
    std::thread remover([&] { list->RemoveAt(second, true); });
    deleter.join();
    remover.join();
    // The target is gone, but the instance was only detached from it and still has to be
    // destroyed.
    instance->Destroy();

    // An instance that posts while its target stops it, and one deleted while still attached.
    auto* module = static_cast<RecordingModule*>(controller.getModule("A"));
    // Posting takes the controller's lock in the middle of a stop, so any lock the target held at
    // that moment would be recorded as the outer one.
    module->onStop = [&](CKLModuleInstance* stopping, CKLModuleParamCollection* params) {
        controller.PostCallbackStop(stopping, params, nullptr);
    };
    // Two of the three entries are gone, so this is the last one.
    CKLTarget* third = list->Iterator().Current();
    CKLModuleInstance* stopped = controller.CreateModuleInstance(third, "F", nullptr);
    CKLModuleInstance* attached = controller.CreateModuleInstance(third, "F", nullptr);
    std::thread stopper([&] { third->Stop(); });
    // This instance detaches itself while the other thread is stopping the same target, so both
    // work on its list of instances.
    std::thread remove([&] { attached->Destroy(); });
    stopper.join();
    remove.join();
    stopped->Destroy();
    // Delivers what the stops have posted until DispatchCallback returns false, before the list
    // and the controller go.
    while (controller.DispatchCallback(0)) {
    }
    list->Destroy();
    controller.Terminate();

    // Shows that the recording works: with an empty set the checks below would pass without
    // proving anything.
    EXPECT_TRUE(LockOrder::seen.count({"list", "controller"}));
    // A target stops its instances outside its own lock, so a stopping instance that posts never
    // holds the target's lock while it takes the controller's.
    EXPECT_FALSE(LockOrder::seen.count({"target", "controller"}));
    // If a pair was seen in both directions, two threads could each hold one lock and wait for the
    // other forever. It need not happen in this run to be found.
    for (const auto& [outer, inner] : LockOrder::seen)
        EXPECT_FALSE(LockOrder::seen.count({inner, outer})) << outer << " then " << inner << " and back";
}
