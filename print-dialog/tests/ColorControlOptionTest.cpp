// The colour-control option tree: node kinds, and its flat list with one entry per sub-choice (a choice
// of several sub-choices repeats nothing and loses nothing), read through the settings model.
#include "CalderinTestSupport.h"

#include <calderin/CDRXColorControlOptionInfoDic.h>

using namespace calderin_test;

namespace {

using Items = std::vector<std::pair<std::string, std::int64_t>>;

TEST(ColorControlOption, NodeKindsFollowTheirCode)
{
    const struct {
        platform::Value dictionary;
        std::int32_t type;
    } cases[] = {
        { node("NVIJ_CCor", "2"), 0 },
        { node("NVIJ_CMat", "0"), 1 },
        { node("NVIJ_CumColMu", "0"), -1 },
        { platform::Value::dictionary({ { "Title", "no code" } }), -1 },
    };
    for (const auto& c : cases) {
        CDRXColorControlOptionInfoDic option(c.dictionary);
        EXPECT_EQ(option.getColorControlOptionInfoDicType(), c.type);
        EXPECT_EQ(option.isIntent(), c.type == 0);
        EXPECT_EQ(option.isColorManage(), c.type == 1);
    }
    EXPECT_FALSE(CDRXColorControlOptionInfoDic::colorControlOptionInfoDicWithNSDictionary(platform::Value::array({})));
    CDRXColorControlOptionInfoDic leaf(node("NVIJ_CCor", "1", "Photo"));
    EXPECT_EQ(leaf.getSubItemsCount(), 0u);
    platform::Value child;
    EXPECT_EQ(leaf.getSubItemInfoDictionary(0, child), -50) << "a node without sub-items has no child";
}

TEST(ColorControlOption, TheFlatListHoldsEachSubChoiceOnce)
{
    const struct {
        const char* name;
        platform::Value tree;
        OSStatus status;
        Items items;
    } cases[] = {
        { "one sub-choice each",
            node("NVIJ_CumColMu", "0", "Root",
                platform::Value::array({ node("NVIJ_CMat", "0", "Colour", platform::Value::array({ node("NVIJ_CCor", "2", "Photo") })),
                    node("NVIJ_CMat", "3", "None", platform::Value::array({ node("NVIJ_CMat", "3", "No adjustment") })) })),
            0, { { "Photo", 0 }, { "No adjustment", 3 } } },
        { "a choice of two sub-choices gives both, neither repeated",
            node("NVIJ_CumColMu", "0", "Root",
                platform::Value::array({ node("NVIJ_CMat", "1", "Glint", platform::Value::array({ node("NVIJ_CMat", "1", "Glint") })),
                    node("NVIJ_CMat", "0", "Colour",
                        platform::Value::array({ node("NVIJ_CCor", "0", "Vivid"), node("NVIJ_CCor", "1", "Photo") })) })),
            0, { { "Glint", 1 }, { "Vivid", 0 }, { "Photo", 0 } } },
        { "the first choice has two: nothing from before it",
            node("NVIJ_CumColMu", "0", "Root",
                platform::Value::array({ node("NVIJ_CMat", "0", "Colour",
                    platform::Value::array({ node("NVIJ_CCor", "0", "Vivid"), node("NVIJ_CCor", "1", "Photo") })) })),
            0, { { "Vivid", 0 }, { "Photo", 0 } } },
        { "a choice without sub-choices", node("NVIJ_CumColMu", "0", "Root", platform::Value::array({ node("NVIJ_CMat", "0", "Colour") })),
            -50, { { "kept", 9 } } },
        { "a sub-choice without title",
            node("NVIJ_CumColMu", "0", "Root",
                platform::Value::array({ node("NVIJ_CMat", "0", "Colour", platform::Value::array({ node("NVIJ_CCor", "2") })) })),
            -50, { { "kept", 9 } } },
        { "no choices at all", node("NVIJ_CumColMu", "0", "Root"), 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Items items { { "kept", 9 } };
        EXPECT_EQ(CDRXColorControlOptionInfoDic(c.tree).createFlatItems(items), c.status);
        EXPECT_EQ(items, c.items);
    }
}

TEST(ColorControlOption, TheSettingsModelWrapsTheDriversTree)
{
    DriverSandbox sandbox;
    sandbox.writePlugInBundle();
    auto data = standardModelData();
    data.set("MenuInfo", platform::Value::dictionary({ { "NVIJ_CumColMu",
        node("NVIJ_CumColMu", "0", "Root",
            platform::Value::array({ node("NVIJ_CMat", "0", "Colour", platform::Value::array({ node("NVIJ_CCor", "2", "Photo") })) })) } }));
    ScopedModelData model(data);
    PaneSystem system;
    ASSERT_EQ(system.status(), 0);
    platform::Ref<CDRXColorControlOptionInfoDic> tree;
    ASSERT_EQ(system->getPDEDataManager()->getColorControlOptionInfo(tree), 0);
    ASSERT_TRUE(tree);
    Items items;
    ASSERT_EQ(tree->createFlatItems(items), 0);
    EXPECT_EQ(items, (Items { { "Photo", 0 } }));
}

} // namespace
