// The property tree: paths, definitions, merging and copying.
#include <testing/netsetup/EngineTestSupport.h>
#include "RecordingModule.h"

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three kinds of node to test against: a fixed chain that exists as soon as a target is made, a
// variable node that starts without children although it defines x, and an auto node whose a and b
// appear only once a path passes through it.
const char* kDefinition = R"(<PropertyRoot><Property name="KLPC"><Property name="00_0010"><Property name="IPAddress"/>)"
                          R"(</Property></Property><Property name="List" variable="true"><Property name="x"/></Property>)"
                          R"(<Property name="Lazy" auto="true"><Property name="a"/><Property name="b"/></Property></PropertyRoot>)";

} // namespace

// A framework whose definitions hold kDefinition as the "PropertyRoot" document.
struct TreeFramework {
    DefinitionFolder files{{{"PropertyRoot.xml", kDefinition}}};
    CKLCMApiConfig config;
    std::unique_ptr<Framework> framework;
    CKLModuleController& controller;
    std::vector<CKLTarget*> targets;
    // The comma expression fills config before the Framework is built from its address. The
    // members rely on their declaration order too: files and config come before framework, and
    // controller is a reference into it.
    TreeFramework()
        : framework((files.Configure(config), std::make_unique<Framework>("", &config)))
        , controller(framework->controller)
    {
    }
    // The body runs before any member is destroyed, so the targets go while the framework that
    // made them is still alive.
    ~TreeFramework()
    {
        for (CKLTarget* target : targets)
            target->Destroy(true);
    }
    // Returns the new target and also files it in targets, so a test never destroys it itself.
    CKLTarget* Target() { return targets.emplace_back(controller.CreateTarget()); }
};

TEST(KLProperty, PathsResolveDefinedNodesAndRefuseMalformedOnes)
{
    TreeFramework f;
    CKLTarget* target = f.Target();
    CKLProperty* root = target->GetRootProperty();
    CKLProperty* leaf = root->PathToProperty("KLPC.00_0010.IPAddress", false);
    ASSERT_NE(leaf, nullptr);
    EXPECT_STREQ(leaf->GetPath(), ".KLPC.00_0010.IPAddress");
    EXPECT_EQ(root->PathToProperty("KLPC.00_0011.IPAddress", false), nullptr);
    EXPECT_EQ(root->PathToProperty("KLPC.00_0011", false), nullptr);
    // Creation is switched on here, so null can only mean that the path itself was refused, not
    // that a node was missing.
    for (const char* bad : {"", ".KLPC", "KLPC..00_0010"})
        EXPECT_EQ(root->PathToProperty(bad, true), nullptr) << bad;
    // One trailing dot is tolerated and resolves to the node in front of it.
    EXPECT_EQ(root->PathToProperty("KLPC.", false), root->Properties("KLPC"));
    // None of these three names is in the definition. The first call creates the whole chain, and
    // the second must return the same pointer instead of adding siblings.
    CKLProperty* made = root->PathToProperty("n1.n2.n3", true);
    EXPECT_EQ(root->PathToProperty("n1.n2.n3", true), made);
}

TEST(KLProperty, AutoNodesBuildOnFirstPassAndVariableNodesClear)
{
    TreeFramework f;
    CKLTarget* target = f.Target();
    CKLProperty* root = target->GetRootProperty();
    // Asking for the count does not build an auto node. Walking a path through it does, and then
    // all its defined children appear, not just the b that was asked for.
    EXPECT_EQ(root->Properties("Lazy")->GetCount(), 0);
    EXPECT_NE(root->PathToProperty("Lazy.b", false), nullptr);
    EXPECT_EQ(root->Properties("Lazy")->GetCount(), 2);
    CKLProperty* list = root->Properties("List");
    EXPECT_EQ(list->GetCount(), 0);
    // A null or empty name is replaced by a generated one. Two children are already there when the
    // third is added, and it is called 2.
    list->Add(nullptr)->Set(1);
    list->Add(nullptr);
    EXPECT_STREQ(list->Add("")->GetName(), "2");
    EXPECT_TRUE(root->IsModify());
    EXPECT_FALSE(root->IsEmpty());
    // Clear removes the children of the variable node but keeps the defined chain, and it resets
    // the modified flag. The list pointer taken earlier stays valid.
    root->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_NE(root->PathToProperty("KLPC.00_0010.IPAddress", false), nullptr);
    EXPECT_TRUE(root->IsEmpty());
    EXPECT_FALSE(root->IsModify());
}

TEST(KLProperty, DuplicateNamesAreRefused)
{
    CKLProperty root;
    root.Add("a");
    // Engine exceptions are thrown as pointers, so the handler has to release them with Destroy.
    // FAIL leaves the test when nothing is thrown.
    try {
        root.Add("a");
        FAIL();
    } catch (EKLInvalidParamException* e) {
        e->Destroy();
    }
    auto document = parseXml(R"(<R><Property name="x"/><Property name="x"/></R>)");
    CKLProperty tree;
    // The same rule holds when the names come from a definition element instead of from Add.
    try {
        tree.AllocPropertyTree(document->GetRootElement());
        FAIL();
    } catch (EKLInvalidParamException* e) {
        e->Destroy();
    }
}

TEST(KLProperty, MargeKeepsOwnChildrenAndAssignCopiesExactly)
{
    CKLProperty target;
    target.PathToProperty("only", true)->Set(1);
    target.PathToProperty("both", true)->Set(2);
    CKLProperty source;
    source.PathToProperty("new", true)->Set(3);
    source.PathToProperty("both", true);
    // Before the merge the target has only = 1 and both = 2, while the source has new = 3 and an
    // empty both. An empty source node still overwrites, so both loses its 2. Children the target
    // lacks are appended, which puts new at index 2.
    target.Marge(source);
    ASSERT_EQ(target.GetCount(), 3);
    EXPECT_STREQ(target.GetAt(2)->GetName(), "new");
    EXPECT_EQ(target.Properties("both")->GetValueType(), KL_VT_EMPTY);
    EXPECT_EQ(target.Properties("only")->ToInt(0), 1);

    CKLProperty copy;
    copy.PathToProperty("gone", true);
    // Unlike a merge, assignment drops what the source does not have, so gone disappears, and it
    // takes over the source's order, so new is at index 0.
    copy = source;
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_STREQ(copy.GetAt(0)->GetName(), "new");
    EXPECT_EQ(copy.Properties("new")->ToInt(0), 3);
}

TEST(KLProperty, TraceShowsTheTree)
{
    CKLProperty root;
    root.Add("n")->Set(5);
    root.ResetModify();
    CKLString expected("<root>\n\tn=");
    // The qualified call takes the value's text from the variant itself, so the test fixes only
    // the name, the indentation and the line ends, not how a number is printed.
    expected += root.Properties("n")->CKLVariant::ToTraceString();
    expected += "\n";
    EXPECT_STREQ(root.ToTraceString(0, nullptr), expected);
}

namespace {

// Counts what the property hooks make and release, and which nodes were told they go.
struct HookCount {
    // These are static because the hooks below capture nothing. nodes and sets are balances that
    // return to zero when all is released, while told only grows.
    static inline int nodes = 0;
    static inline int sets = 0;
    static inline int told = 0;
    // While set, the node hook returns null, which stands for a failed allocation.
    static inline bool refuse = false;
};

class CountedProperty : public CKLProperty {
public:
    using CKLProperty::CKLProperty;
    void onDestroy() override { ++HookCount::told; }
};

void installCountingHooks(CKLCMApiConfig& config)
{
    config.SetNewDeletePropertyFunc(
        [](CKLCMApi* api, CKLProperty* parent) -> CKLProperty* {
            if (HookCount::refuse)
                return nullptr;
            ++HookCount::nodes;
            return new CountedProperty(api, parent);
        },
        [](CKLCMApi*, CKLProperty* property) {
            --HookCount::nodes;
            delete property;
        });
    config.SetNewDeletePropertyCollectionFunc(
        [](CKLCMApi* api, CKLProperty* owner) -> CKLPropertyCollection* {
            ++HookCount::sets;
            return new CKLPropertyCollection(api, owner);
        },
        [](CKLCMApi*, CKLPropertyCollection* set) {
            --HookCount::sets;
            delete set;
        });
}

} // namespace

TEST(KLProperty, EveryNodeAndChildSetGoesThroughTheHooksOnce)
{
    // Only told needs a reset, because nodes and sets must be back at zero after a balanced run.
    HookCount::told = 0;
    DefinitionFolder files{{{"PropertyRoot.xml", kDefinition}}};
    CKLCMApiConfig config;
    files.Configure(config);
    installCountingHooks(config);
    Framework f("", &config);
    CKLTarget* target = f.controller.CreateTarget();
    CKLProperty* root = target->GetRootProperty();
    // Root, KLPC, 00_0010, IPAddress, List, Lazy: six nodes, three child sets so far.
    EXPECT_EQ(HookCount::nodes, 6);
    // Root, KLPC and 00_0010 have children and therefore a set each. List and Lazy are still
    // childless and have none.
    EXPECT_EQ(HookCount::sets, 3);
    EXPECT_NE(dynamic_cast<CountedProperty*>(root->PathToProperty("Lazy.a", false)), nullptr);
    // Asking for Lazy.a builds a and b together, so six nodes become eight.
    EXPECT_EQ(HookCount::nodes, 8);

    HookCount::refuse = true;
    EXPECT_TRUE(raises<EKLMemoryAllocException>([&] { root->Add("more"); }));
    // The refused node leaves no trace: the root still has KLPC, List and Lazy.
    EXPECT_EQ(root->GetCount(), 3);
    HookCount::refuse = false;

    CKLProperty* renamed = root->Properties("List");
    // SetName changes the node's own name but not the key under which its parent files it, so
    // lookups continue to use the old name.
    renamed->SetName("Other");
    EXPECT_EQ(root->Properties("List"), renamed);
    EXPECT_EQ(root->Properties("Other"), nullptr);

    target->Destroy(true);
    EXPECT_EQ(HookCount::nodes, 0);
    EXPECT_EQ(HookCount::sets, 0);
    // Told equals the eight nodes made, so each node had its onDestroy call once before it was
    // deleted.
    EXPECT_EQ(HookCount::told, 8);
}

TEST(KLProperty, ATreeStillGrowsFromItsDefinitionAfterTerminate)
{
    TreeFramework f;
    CKLTarget* target = f.Target();
    CKLProperty* root = target->GetRootProperty();
    f.framework->api.Terminate();
    // The auto node builds its children from the definition only now, after the loader is clear.
    ASSERT_NE(root->PathToProperty("Lazy.b", false), nullptr);
    EXPECT_EQ(root->Properties("Lazy")->GetCount(), 2);
}
