// A view's flexible margins and size following a change of its superview's size, as a layout gives them.
#include "TestSupport.h"

namespace platform::ui::test {
namespace {

class AutoresizingTest : public KitTest { };

TEST_F(AutoresizingTest, FlexiblePartsShareTheChangeOfTheSuperviewsSize)
{
    auto layout = Layout::loadString(R"(<layout>
  <View identifier="pane" frame="0 0 400 300">
    <View identifier="fixed" frame="10 10 50 20"/>
    <View identifier="top" autoresizingMask="8" frame="10 250 50 20"/>
    <View identifier="grows" autoresizingMask="18" frame="10 100 50 40"/>
    <View identifier="centred" autoresizingMask="45" frame="100 100 50 20"/>
  </View>
</layout>)", "t");
    ASSERT_TRUE(layout.hasValue()) << layout.error().describe();
    auto pane = std::dynamic_pointer_cast<View>(layout->topLevelObjects().at(0));
    ASSERT_TRUE(pane);
    // 120 points lower: the top-anchored view keeps its distance to the top edge.
    pane->setFrameSize({ 400, 180 });
    EXPECT_EQ(pane->findView<View>("fixed")->frame(), (Rect { 10, 10, 50, 20 }));
    EXPECT_EQ(pane->findView<View>("top")->frame(), (Rect { 10, 130, 50, 20 }));
    // Height flexible: 120 points less, clamped at zero; width flexible: no change in width.
    EXPECT_EQ(pane->findView<View>("grows")->frame(), (Rect { 10, 100, 50, 0 }));
    // Both margins of each axis flexible: half the change each, so it stays centred.
    EXPECT_EQ(pane->findView<View>("centred")->frame(), (Rect { 100, 40, 50, 20 }));
    pane->setFrameSize({ 500, 300 });
    EXPECT_EQ(pane->findView<View>("top")->frame(), (Rect { 10, 250, 50, 20 }));
    EXPECT_EQ(pane->findView<View>("grows")->frame(), (Rect { 10, 100, 150, 120 })) << "the clamped height grew from 0";
    EXPECT_EQ(pane->findView<View>("centred")->frame(), (Rect { 150, 100, 50, 20 }));
    pane->setFrameOrigin({ 5, 5 });
    EXPECT_EQ(pane->findView<View>("top")->frame(), (Rect { 10, 250, 50, 20 })) << "a move resizes nothing";
}

TEST_F(AutoresizingTest, WhatPlacesAViewBySizeHearsOfEachChangeOfItsSize)
{
    View holder({ 0, 0, 400, 300 });
    auto pane = std::make_shared<View>(Rect { 0, 100, 400, 200 });
    holder.addSubview(pane);
    // Kept at the holder's top edge, however the size changes.
    std::vector<Size> heard;
    pane->setSizeChangedHandler([&](View& view) {
        heard.push_back(view.frame().size());
        view.setFrameOrigin({ 0, holder.frame().height - view.frame().height });
    });
    pane->setFrameSize({ 400, 120 });
    EXPECT_EQ(pane->frame(), (Rect { 0, 180, 400, 120 }));
    pane->setFrameOrigin({ 0, 0 });
    pane->setFrame({ 0, 0, 400, 120 });
    pane->setFrameLeavingSubviews({ 0, 0, 400, 250 });
    EXPECT_EQ(pane->frame(), (Rect { 0, 50, 400, 250 }));
    EXPECT_EQ(heard, (std::vector<Size> { { 400, 120 }, { 400, 250 } })) << "a move or the same size tells nothing";
    pane->setSizeChangedHandler(nullptr);
    pane->setFrameSize({ 400, 100 });
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
} // namespace platform::ui::test
