// The media and print-purpose menu trees: node kinds, values, titles, children and the user-defined entry.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2MediaGroupingInfoDic.h>
#include <calderin/CDRXV2PurposeGroupingInfoDic.h>

using namespace calderin_test;

namespace {

// Builds a root of value 0 with four children: an automatic entry, a group of value 3 holding two
// leaves, and two leaves that share the value 10000. The nested "Deep" leaf has the value 10000
// too and comes before "User Defined", so a search that went down into groups would return the
// wrong entry. The tests rely on the order: index 1 is the group and index 4 is one past the end.
platform::Value mediaTree()
{
    return node("NVIJ_CumMedMu", "0", "Media",
        platform::Value::array({ node("NVIJ_IsMedAut", "1", "Auto"),
            node("NVIJ_CumMedMu", "3", "Photo Papers",
                platform::Value::array({ node("NVIJ_Medi", "5", "Glossy"), node("NVIJ_Medi", "10000", "Deep") })),
            node("NVIJ_Medi", "10000", "User Defined"), node("NVIJ_Medi", "10000", "Second") }));
}

TEST(GroupingTree, MediaNodeKinds)
{
    // Under "NVIJ_CumMedMu" the value decides: "0" gives kind 0, "3" gives kind 1, and no value
    // gives -1. The two leaf keys give 2 even without a value. "NVIJ_IsMedAut" needs a value, but
    // "7" serves as well as "1". A key without its prefix, a key of the purpose tree and an empty
    // dictionary all end at -1.
    const struct {
        platform::Value node;
        std::int32_t type;
    } cases[] = {
        { node("NVIJ_CumMedMu", "0"), 0 },
        { node("NVIJ_CumMedMu", "3"), 1 },
        { node("NVIJ_Medi", "5"), 2 },
        { node("NVIJ_MdGropID", "5"), 2 },
        { node("NVIJ_Medi", nullptr), 2 },
        { node("NVIJ_IsMedAut", "7"), 3 },
        { node("NVIJ_IsMedAut", nullptr), -1 },
        { node("NVIJ_CumMedMu", nullptr), -1 },
        { node("CumMedMu", "0"), -1 },
        { node("NVIJ_Manu", "1"), -1 },
        { platform::Value::dictionary(), -1 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.node.describe());
        CDRXV2MediaGroupingInfoDic media(entry.node);
        EXPECT_EQ(media.getMediaGroupingInfoDicType(), entry.type);
    }
}

TEST(GroupingTree, PurposeNodeKinds)
{
    // Same numbering as the media kinds, but the media keys are refused with -1, so a node of one
    // tree is not taken for a node of the other.
    const struct {
        platform::Value node;
        std::int32_t type;
    } cases[] = {
        { node("NVIJ_CumManMu", "0"), 0 },
        { node("NVIJ_CumManMu", "2"), 1 },
        { node("NVIJ_Manu", "4"), 2 },
        { node("NVIJ_Medi", "4"), -1 },
        { node("NVIJ_CumMedMu", "0"), -1 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.node.describe());
        EXPECT_EQ(CDRXV2PurposeGroupingInfoDic(entry.node).getPurposeGroupingInfoDicType(), entry.type);
    }
    CDRXV2PurposeGroupingInfoDic group(node("NVIJ_CumManMu", "2", "Drawings"));
    std::int64_t value = -1;
    std::string name;
    EXPECT_EQ(group.getPurposeGroupID(value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(group.getPurposeGroupNameString(name), 0);
    EXPECT_EQ(name, "Drawings");
    // A group answers the group getters only; the getters meant for a leaf return -50 on it.
    EXPECT_EQ(group.getPurposeID(value), -50);
    EXPECT_EQ(group.getPurposeNameString(name), -50);
}

TEST(GroupingTree, ValuesOnlyForTheirKindAndChildrenByIndex)
{
    auto root = CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithNSDictionary(mediaTree());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getSubItemsCount(), 4u);
    platform::Value child;
    ASSERT_EQ(root->getSubItemInfoDictionary(1, child), 0);
    CDRXV2MediaGroupingInfoDic group(child);
    std::int64_t value = -1;
    // The preset text shows that a refused name getter leaves its argument alone: it is still
    // "kept" after the -50 from getMediaNameString, and changes only when the group name is read.
    std::string name = "kept";
    EXPECT_EQ(group.getMediaGroupID(value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(group.getMediaID(value), -50);
    EXPECT_EQ(group.getMediaNameString(name), -50);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(group.getMediaGroupNameString(name), 0);
    EXPECT_EQ(name, "Photo Papers");
    // Indexes start at 0, so with four children index 3 is the last and 4 is refused.
    EXPECT_EQ(root->getSubItemInfoDictionary(4, child), -50);

    CDRXV2MediaGroupingInfoDic leaf(node("NVIJ_Medi", "5"));
    EXPECT_EQ(leaf.getSubItemsCount(), 0u);
    EXPECT_FALSE(leaf.isExistSubItems());
    EXPECT_EQ(leaf.getSubItemInfoDictionary(0, child), -50);
    // Unlike the name getters, getTitleString clears its argument when it fails, so a caller
    // cannot keep a default in it.
    std::optional<std::string> title = "kept";
    EXPECT_EQ(leaf.getTitleString(title), -50);
    EXPECT_FALSE(title) << "a missing title is handed out as none";
    // Starts as an array so that the null check below proves a reset; a null start would pass even
    // if the call wrote nothing.
    platform::Value items = platform::Value::array();
    EXPECT_EQ(leaf.getSubItemsArray(items), -50);
    EXPECT_TRUE(items.isNull());
    EXPECT_EQ(leaf.getDataCount(), 2u);

    // A value that is a string and no dictionary gives an empty reference, which is why the result
    // needs a check before use.
    EXPECT_FALSE(CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithNSDictionary(platform::Value("x")));
}

TEST(GroupingTree, TheUserDefinedEntryIsTheRootsFirstChildOfValue10000)
{
    CDRXV2MediaGroupingInfoDic root(mediaTree());
    platform::Value found;
    // Children 2 and 3 of the root both have the value 10000; the title checked next shows that
    // the earlier one wins.
    ASSERT_EQ(root.getUserDefinedItemInfoDictionary(found), 0);
    EXPECT_EQ(found.get("Title"), platform::Value("User Defined"));

    platform::Value group;
    ASSERT_EQ(root.getSubItemInfoDictionary(1, group), 0);
    // On a node that is not the root the call succeeds with 0 yet hands out null, even though this
    // group has a "Deep" child of value 10000. Callers have to look at the result as well as the
    // status.
    found = platform::Value("kept");
    EXPECT_EQ(CDRXV2MediaGroupingInfoDic(group).getUserDefinedItemInfoDictionary(found), 0);
    EXPECT_TRUE(found.isNull()) << "only the root has the entry";

    // An unreadable child is an error, not a plain "no such entry": the root's only child has no
    // value, and the status becomes -50.
    CDRXV2MediaGroupingInfoDic broken(
        node("NVIJ_CumMedMu", "0", "Media", platform::Value::array({ node("NVIJ_Medi", nullptr) })));
    EXPECT_EQ(broken.getUserDefinedItemInfoDictionary(found), -50) << "a child without a value";
}

TEST(GroupingTree, ACopySharesTheDictionaryAndDetachHandsItOver)
{
    auto tree = mediaTree();
    auto root = CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithNSDictionary(tree);
    auto copy = CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithCopy(root.get());
    ASSERT_TRUE(copy);
    // The title is changed through the test's own handle after both wrappers exist. Reading
    // "Renamed" through the copy proves that all three refer to one dictionary.
    tree.set("Title", "Renamed");
    std::optional<std::string> title;
    EXPECT_EQ(copy->getTitleString(title), 0);
    EXPECT_EQ(title, "Renamed");
    // detach empties only the wrapper it is called on. The original keeps its own hold on the
    // shared dictionary and stays valid.
    auto held = copy->detach();
    EXPECT_FALSE(copy->isValid());
    EXPECT_EQ(held.get("Title"), platform::Value("Renamed"));
    EXPECT_TRUE(root->isValid());
}

TEST(GroupingTree, TheSettingsModelWrapsTheDriversTrees)
{
    DriverSandbox sandbox;
    sandbox.writePlugInBundle();
    auto data = standardModelData();
    // Replaces "MenuInfo" as a whole, so it holds the media tree and nothing else; that is what
    // makes the purpose query below fail with -50 and an empty reference.
    data.set("MenuInfo", platform::Value::dictionary({ { "NVIJ_CumMedMu", mediaTree() } }));
    ScopedModelData model(data);
    PaneSystem system;
    ASSERT_EQ(system.status(), 0);
    auto& settings = *system->getPDEDataManager();
    platform::Ref<CDRXV2MediaGroupingInfoDic> media;
    ASSERT_EQ(settings.getMediaGroupingInfo(media), 0);
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->isRootObject());
    EXPECT_EQ(media->getSubItemsCount(), 4u);
    platform::Ref<CDRXV2PurposeGroupingInfoDic> purpose;
    EXPECT_EQ(settings.getPurposeGroupingInfo(purpose), -50) << "the driver has no purpose tree";
    EXPECT_FALSE(purpose);
}

} // namespace
