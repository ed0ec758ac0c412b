// The tab-view wrappers in a pane the dialog builds: the item shown by the setting's value, the whole
// tab view hidden for a value no item lists, a user's tab choice written, labels localized only on
// tab views with tabs, and the move tab view offset and shortened by its conditions.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/CDRXV2TextField.h>

#include <platform/ui/TabView.h>

using namespace calderin_test;

namespace {

// An item's identifier is a setting's code followed by the values it stands for, split at the
// dots: "PSrc.1.2" lists 1 and 2, plain "PSrc" lists none. Value 2 appears in two items so that
// the order of the search shows. The tags are the pane IDs that SetUp maps to wrapper classes.
constexpr const char* tabLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 300">
    <TabView identifier="source" tag="80" frame="10 10 200 80">
      <TabViewItem identifier="PSrc.1.2" label="NVIJ_PSrc.1"/>
      <TabViewItem identifier="PSrc.3.2" label="Plain label"/>
      <TabViewItem identifier="PSrc" label="NVIJ_PSrc.3"/>
      <TabViewItem identifier="PSrc..5" label="Empty part"/>
      <TabViewItem identifier="PSrc.abc" label="No number"/>
    </TabView>
    <TabView identifier="quality" tag="81" tabViewType="noTabs" frame="220 10 100 80">
      <TabViewItem identifier="Qual.1" label="NVIJ_Qual.1"/>
      <TabViewItem identifier="Qual.2" label="NVIJ_Qual.2"/>
    </TabView>
    <TabView identifier="moving" tag="82" tabViewType="noTabs" frame="10 100 200 80">
      <TabViewItem identifier="Dupl.5.0.20.7"/>
    </TabView>
    <TextField identifier="message" tag="329" editable="false" frame="220 100 100 16"/>
  </TagTablePaneView>
</layout>
)";

// The message field the move tab view measures itself against, where the library has none yet.
class MessageField : public CDRXV2TextField {
};

// SetUp only prepares: classes, tag table and layout. The pane itself is built by open(), which
// each test calls with its own settings and ranges, so the tag table and the layout are in place
// by then.
class TabViewWrapper : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        if (!CDRXV2Control::createControl("CDRXV2PaneResizingMessageTextField"))
            CDRXV2Control::registerControlClass("CDRXV2PaneResizingMessageTextField", "CDRXV2TextField",
                [] { return platform::makeRef<MessageField>(); });
        // Pane ID to wrapper class and setting code. Number 83 has no view in the layout; the last
        // test builds views with that tag itself and asks the container to wrap them.
        paneTagTable() = { { 80, { "CDRXV2TabView", "PSrc" } }, { 81, { "CDRXV2TabView", "Qual" } },
            { 82, { "CDRXV2MoveTabView", "Dupl" } }, { 83, { "CDRXV2MoveTabView", "Dupl" } },
            { 329, { "CDRXV2PaneResizingMessageTextField", "MsgR" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", tabLayout } });
    }
    // Replaces three sections of the standard data and leaves the others. A label such as
    // "NVIJ_PSrc.1" finds its text under "NVIJ_PSrc", then "1", as the first string of the array:
    // "Rear".
    void open(platform::Value settings, platform::Value ranges)
    {
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", std::move(ranges));
        data.set("Captions",
            platform::Value::dictionary({ { "NVIJ_PSrc",
                                              platform::Value::dictionary({ { "1", platform::Value::array({ "Rear", "" }) },
                                                  { "3", platform::Value::array({ "Cassette", "" }) } }) },
                { "NVIJ_Qual", platform::Value::dictionary({ { "1", platform::Value::array({ "Fine", "" }) } }) } }));
        OpenPane::open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->updateControlsData(1);
    }
    platform::ui::TabView* tabView(const char* identifier) { return pane->findView<platform::ui::TabView>(identifier); }
    // Gives null both for an unknown ID and for a control of another class. The pointer does not
    // own the control, so it may be used only while the pane's container keeps it.
    template <class T = CDRXV2TabView> T* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
    // Answers "none" for a missing view or an empty selection, so a comparison fails with a
    // readable text and no null is dereferenced.
    static std::string selected(platform::ui::TabView* view)
    {
        return view && view->selectedItem() ? view->selectedItem()->identifier() : std::string("none");
    }
    CDRXV2PDEDataManager& settings() { return *system->get()->getPDEDataManager(); }
    // Only the source varies. "Dupl" and "MsgR" stay at 1 because a 0 in either would move or
    // shorten the move tab view.
    platform::Value settingsWith(std::int64_t source) { return driverChoices({ { "PSrc", source }, { "Qual", 1 }, { "Dupl", 1 }, { "MsgR", 1 } }); }
};

TEST_F(TabViewWrapper, TheFirstItemListingTheValueIsShownAndAValueNoItemListsHidesTheTabView)
{
    // Value 2 is listed by the first and the second item, and the first wins. Value 0 matches
    // "PSrc..5", whose empty part counts as 0. A null in the second column means that no item
    // lists the value and the tab view is hidden.
    const struct {
        std::int64_t value;
        const char* shown;
    } cases[] = {
        { 1, "PSrc.1.2" },
        { 2, "PSrc.1.2" },
        { 3, "PSrc.3.2" },
        { 5, "PSrc..5" },
        { 0, "PSrc..5" },
        { 9, nullptr },
    };
    open(settingsWith(1), driverRanges({ { "PSrc", { 0, 1, 2, 3, 5 } } }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The 9 is missing from the range given to open() as well, yet the write has to succeed,
        // so the hiding that follows comes from the items and not from a refused value.
        ASSERT_EQ(settings().setDataByDataID(drxDataID("PSrc"), c.value), 0);
        pane->updateControlsData(1);
        EXPECT_EQ(tabView("source")->isHidden(), c.shown == nullptr);
        if (c.shown) {
            EXPECT_EQ(selected(tabView("source")), c.shown);
        }
    }
    // The loop ended on 9, so the tab view is hidden at this point; only from there does showing a
    // listed value prove that it comes back.
    ASSERT_EQ(settings().setDataByDataID(drxDataID("PSrc"), 3), 0);
    pane->updateControlsData(1);
    EXPECT_FALSE(tabView("source")->isHidden()) << "a listed value shows it again";
    EXPECT_EQ(setting("PSrc"), 3) << "showing an item writes nothing";
}

TEST_F(TabViewWrapper, AUsersTabChoiceWritesItsFirstValueOrItsIndexAndTheCodesChoiceWritesNothing)
{
    open(settingsWith(1), driverRanges({ { "PSrc", { 0, 1, 2, 3 } } }));
    auto* source = tabView("source");
    auto* wrapped = wrapper(80);
    ASSERT_NE(wrapped, nullptr);

    ASSERT_EQ(wrapped->selectTabViewItem(source->itemAt(1)), 0);
    EXPECT_EQ(setting("PSrc"), 1) << "a selection by the code is no click";
    // The setting stays at 1, but the control's event info already holds 3, the first value of
    // "PSrc.3.2". Selecting by code thus updates the wrapper's record without writing the setting.
    EXPECT_EQ(wrapped->getControlEventInfo()->getLastControlValue(), 3);

    // The code above left item 1 selected, so item 0 is chosen first; that makes the next choice
    // of item 1 a real change, which writes its first value, 3.
    ASSERT_TRUE(source->selectItemAt(0));
    ASSERT_TRUE(source->selectItemAt(1));
    EXPECT_EQ(setting("PSrc"), 3);
    // Item 2 is plain "PSrc", so its index 2 is written. The refresh then looks for the first item
    // listing 2 and finds "PSrc.1.2", which leaves item 0 selected.
    ASSERT_TRUE(source->selectItemAt(2));
    EXPECT_EQ(setting("PSrc"), 2) << "an item without values stands for its index";
    EXPECT_EQ(selected(source), "PSrc.1.2") << "the refresh after the click shows the value's item";
    // The control's value is the first value of the item shown, so it reads 1 although the setting
    // holds 2.
    EXPECT_EQ(wrapped->getControlValue(), 1);
}

TEST_F(TabViewWrapper, LabelsAreLocalizedOnlyOnTabViewsWithTabs)
{
    open(settingsWith(1), driverRanges({ { "PSrc", { 1, 3 } }, { "Qual", { 1, 2 } } }));
    auto* source = tabView("source");
    EXPECT_EQ(source->itemAt(0)->label(), "Rear");
    // No caption goes by this text, so the label stays as the layout has it.
    EXPECT_EQ(source->itemAt(1)->label(), "Plain label");
    EXPECT_EQ(source->itemAt(2)->label(), "Cassette");
    // A caption "Fine" exists for this key, so the untouched label is due to the missing tabs and
    // not to a missing text.
    EXPECT_EQ(tabView("quality")->itemAt(0)->label(), "NVIJ_Qual.1");
    EXPECT_TRUE(wrapper(81)->isTabless());
    EXPECT_FALSE(wrapper(80)->isTabless());
}

TEST_F(TabViewWrapper, TheItemQueriesReadTheIdentifiersParts)
{
    open(settingsWith(1), driverRanges({ { "PSrc", { 1, 3 } } }));
    auto* wrapped = wrapper(80);
    auto* items = tabView("source");
    DataID dataID = 0;
    ASSERT_EQ(wrapped->getDataIDByTabViewItem(items->itemAt(2), dataID), 0);
    EXPECT_EQ(dataID, drxDataID("PSrc"));
    std::int64_t value = 0;
    // Without a part number the first value is asked for, and plain "PSrc" has none, hence the
    // error.
    EXPECT_EQ(wrapped->getDataValueByTabViewItem(items->itemAt(2), value), -50);
    // The code before the first dot counts as part 0, so part 2 of "PSrc.1.2" is its second value.
    EXPECT_EQ(wrapped->getDataValueByTabViewItem(items->itemAt(0), 2, value), 0);
    EXPECT_EQ(value, 2);
    platform::ui::TabViewItem* found = nullptr;
    // Items 0 and 1 both have "2" as part 2. This search reports the last match, while showing a
    // setting's value takes the first.
    EXPECT_TRUE(wrapped->findSeparateStringTabViewItem(2, "2", found));
    EXPECT_EQ(found, items->itemAt(1)) << "the last item with the part";
    std::size_t index = 0;
    // The whole identifier has to match: items 0 and 1 also begin with "PSrc", but the answer is
    // item 2.
    EXPECT_EQ(wrapped->getIndexOfTabViewItemWithIdentifier("PSrc", index), 0);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(wrapped->selectTabViewItemWithIdentifier("PSrc.9"), -50);
    EXPECT_EQ(wrapped->getTabItemCount(), 5u);
}

TEST_F(TabViewWrapper, TheMoveTabViewIsOffsetWhileItsConditionHoldsAndShortenedByTheMessage)
{
    // The layout's frame is 10 100 200 80. When the condition holds, y drops by the 20 in
    // "Dupl.5.0.20.7", from 100 to 80. When the message reads 0, the height shrinks from 80 to 64,
    // a loss of 16, which equals the message field's height. The last row shows that the two
    // changes are independent and add up.
    const struct {
        const char* name;
        std::int64_t duplex;
        std::vector<std::int64_t> allowed;
        std::int64_t message;
        platform::ui::Rect frame;
    } cases[] = {
        { "the range is empty", 1, {}, 1, { 10, 80, 200, 80 } },
        { "the value is 0", 0, { 0, 1 }, 1, { 10, 80, 200, 80 } },
        { "one allowed value is no condition here", 1, { 1 }, 1, { 10, 100, 200, 80 } },
        { "neither", 1, { 0, 1 }, 1, { 10, 100, 200, 80 } },
        { "the message reads 0", 1, { 0, 1 }, 0, { 10, 100, 200, 64 } },
        { "both", 0, { 0, 1 }, 0, { 10, 80, 200, 64 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ranges = driverRanges({ { "PSrc", { 1 } }, { "MsgR", { 0, 1 } } });
        // The list is built by hand because the row may be empty, and an empty range is one of the
        // conditions. The entries are strings, and the key carries the "NVIJ_" prefix.
        auto allowed = platform::Value::array();
        for (auto value : c.allowed)
            allowed.append(std::to_string(value));
        ranges.set("NVIJ_Dupl", allowed);
        // Each row builds a new pane from the layout, so an offset from one row cannot carry over
        // into the next.
        open(driverChoices({ { "PSrc", 1 }, { "Qual", 1 }, { "Dupl", c.duplex }, { "MsgR", c.message } }), ranges);
        auto* moving = wrapper<CDRXV2MoveTabView>(82);
        ASSERT_NE(moving, nullptr);
        // The condition is the first part after the code in the item's identifier.
        EXPECT_EQ(moving->getNSMoveTabViewCondition(), 5u);
        const auto frame = tabView("moving")->frame();
        EXPECT_EQ(frame.x, c.frame.x);
        EXPECT_EQ(frame.y, c.frame.y);
        EXPECT_EQ(frame.width, c.frame.width);
        EXPECT_EQ(frame.height, c.frame.height);
    }
}

TEST_F(TabViewWrapper, AMoveTabViewWhoseFirstItemLacksItsPartsOrWhichHasNoItemIsNotMade)
{
    open(settingsWith(1), driverRanges({ { "PSrc", { 1 } }, { "Dupl", { 0, 1 } } }));
    // The complete identifier in the layout has four parts after the code; these have one and two.
    // The last row adds no item at all, through the check inside the loop.
    for (const char* identifier : { "Dupl.5", "Dupl.5.0", "" }) {
        SCOPED_TRACE(identifier);
        auto broken = std::make_shared<platform::ui::TabView>(platform::ui::Rect { 0, 0, 100, 40 });
        broken->setTag(83);
        if (*identifier)
            broken->addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
        platform::Ref<CDRXV2Control> made;
        // Tag 83 leads to the move tab view class in the tag table, so the failure comes from
        // making that wrapper. The output reference has to stay empty along with the error.
        EXPECT_EQ(pane->getPDEViewController()->getControlContainer()->createControl(broken, nullptr, made), -50);
        EXPECT_FALSE(made);
    }
}

} // namespace
