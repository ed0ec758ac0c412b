// The step area: which step each sequence makes current, the rows it builds from the medium, and what a
// row draws.
#include <testing/assistant/ShellUITestSupport.h>

#include <torvane/ZULStepAreaViewController.h>

#include <platform/ui/LayoutCheck.h>

namespace {

using shelltest::ShellUITest;
using namespace platform::ui;

class ZULStepArea : public ShellUITest { };

TEST_F(ZULStepArea, StepOfEachSequence)
{
    struct Case {
        unsigned sequence;
        unsigned step;
    };
    // The rows sit on both sides of each change, such as 5 and 6, 10 and 11, 52 and 53, or 64 and
    // 65. Numbers outside the table of pages, below 3 or above 70, count as the last step.
    const Case cases[] = {
        { 3, 0 },
        { 4, 1 },
        { 5, 1 },
        { 6, 2 },
        { 10, 2 },
        { 11, 3 },
        { 12, 3 },
        { 52, 3 },
        { 53, 4 },
        { 64, 4 },
        { 65, 5 },
        { 66, 5 },
        { 70, 5 },
        { 71, 5 },
        { 0, 5 },
        { 2, 5 },
        { 200, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        EXPECT_EQ(ZULStepAreaViewController::stepForSequence(c.sequence), c.step);
    }
}

TEST_F(ZULStepArea, RowsShowTheCurrentAndTheDoneSteps)
{
    auto area = ZULStepAreaViewController::initWithDefaultNib();
    ASSERT_TRUE(area->view()) << area->loadError()->describe();
    const auto& rows = area->stepAreaView()->subviews();
    ASSERT_EQ(rows.size(), 6u);
    double h = area->stepAreaView()->frame().height;
    auto* top = dynamic_cast<ZULStepAreaItemView*>(rows[0].get());
    // The vertical axis points upwards, so the first row has the largest y. With a height of 360
    // each row takes 60 and the first starts at 300.
    EXPECT_EQ(top->frame(), (Rect { 0, h - h / 6, 180, h / 6 }));
    EXPECT_EQ(top->item()->title(), "Licence");
    EXPECT_TRUE(top->item()->selected()) << "the first step starts selected";
    ASSERT_TRUE(top->item()->checkImage());
    EXPECT_EQ(area->stepAreaStartTitle()->title(), "Start");
    EXPECT_EQ(area->stepAreaFinishTitle()->title(), "Finish");
    EXPECT_TRUE(area->backgroundView()->image());

    struct Case {
        unsigned sequence;
        unsigned selected;
    };
    // The last case goes back from the final step to the first, so marks set earlier must also be
    // taken away again.
    for (const auto& c : { Case { 12, 3 }, Case { 66, 5 }, Case { 71, 5 }, Case { 3, 0 } }) {
        SCOPED_TRACE(c.sequence);
        ZULSequenceManager::sharedManager()->setCurrentSequence(c.sequence);
        area->updateControls();
        for (unsigned k = 0; k < rows.size(); ++k) {
            auto* row = dynamic_cast<ZULStepAreaItemView*>(rows[k].get());
            // For sequence 12 the step is 3: rows 0 to 2 are finished, row 3 is selected and not
            // finished, and rows 4 and 5 are neither.
            EXPECT_EQ(row->item()->selected(), k == c.selected) << k;
            EXPECT_EQ(row->item()->finished(), k < c.selected) << k;
        }
    }
}

TEST_F(ZULStepArea, RowDrawingFollowsStateAndDirection)
{
    auto item = ZULStepAreaItemViewItem::stepAreaItemWIthTitle("Connection", true);
    // The size matters below: in a row 60 high, a check 12 high is centred at (60 - 12) / 2 = 24.
    item->setCheckImage(Image::withSize({ 16, 12 }, "check"));
    auto row = ZULStepAreaItemView::initWithStatusItemViewItem(item);
    row->setFrame({ 0, 0, 180, 60 });

    auto selected = row->drawRect();
    EXPECT_EQ(selected.fill, ZULStepAreaItemView::selectedColor());
    EXPECT_EQ(selected.textColor, Color::white());
    ASSERT_TRUE(selected.triangle);
    // The triangle takes the last 13 points of the row, 180 - 13 = 167, and its first corner is at
    // half the height. The text ends where this strip begins.
    EXPECT_EQ((*selected.triangle)[0], (Point { 167, 30 }));
    EXPECT_EQ((*selected.triangle)[1], (Point { 180, 54 }));
    EXPECT_EQ(selected.textRect.x, 21);
    EXPECT_EQ(selected.textRect.width, 180 - 21 - 13);
    // The item has a check image, but the row is not finished yet, so no place is given for it.
    EXPECT_FALSE(selected.checkOrigin);

    row->setSelected(false);
    row->setFinished(true);
    auto done = row->drawRect();
    EXPECT_EQ(done.fill, Color::clear());
    EXPECT_EQ(done.textColor, Color::black());
    EXPECT_EQ(done.checkOrigin, (Point { 5, 24 }));

    // The direction belongs to the shared application object. The row reads it at each drawing, so
    // the same row can be mirrored without being rebuilt, and the test has to restore the
    // direction at its end.
    Application::shared().setLayoutDirection(LayoutDirection::RightToLeft);
    auto mirrored = row->drawRect();
    EXPECT_EQ(mirrored.checkOrigin, (Point { 180 - 5 - 16, 24 }));
    // The mirror of the text area: 180 - 21 - 146 = 13.
    EXPECT_EQ(mirrored.textRect.x, 13);
    row->setSelected(true);
    EXPECT_EQ((*row->drawRect().triangle)[0], (Point { 13, 30 }));
    Application::shared().setLayoutDirection(LayoutDirection::LeftToRight);

    // At a width of 1000 the three words fit on one line, so the height is that of a single line,
    // 13 * 1.2 = 15.6.
    EXPECT_EQ(ZULStepAreaItemView::textHeightForString("one two three", 13, 1000), 13 * 1.2);
}

} // namespace
