// The multi-line text view: layouts create it, its height fits the wrapped text and scrolling stays
// inside the text.
#include "TestSupport.h"

#include <platform/ui/Font.h>
#include <platform/ui/Layout.h>
#include <platform/ui/TextView.h>

namespace platform::ui::test {
namespace {

// Checks the text view from a layout and built directly: how its inset and width decide the height
// it needs, how far it scrolls, and when typing is taken. The expected heights are measured with
// TextMeasure and not written as fixed numbers, so they follow the font in use.
class TextViewTest : public KitTest { };

TEST_F(TextViewTest, LayoutsCreateItWithInsetAndReadOnly)
{
    auto layout = Layout::loadString(R"(<layout><TextView outlet="text" frame="0 0 200 50" inset="5" editable="false"/></layout>)", "t");
    ASSERT_TRUE(layout) << layout.error().message();
    auto view = std::dynamic_pointer_cast<TextView>(layout->outlet("text"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textContainerInset(), (Size { 5, 5 }));
    // A refused text must return false and also leave the string unchanged.
    EXPECT_FALSE(view->typeText("x"));
    EXPECT_EQ(view->stringValue(), "");
}

TEST_F(TextViewTest, FitsWrappedTextAndKeepsScrollingInsideIt)
{
    TextView view({ 0, 0, 120, 30 });
    view.setFont(Font::system(14));
    view.setTextContainerInset({ 5, 5 });
    std::string text = "A long description that wraps over several lines\nand a second paragraph.";
    view.setStringValue(text);
    // The inset of 5 on both sides leaves 110 of the 120 points for the text. The same inset above
    // and below adds the 10 to the expected height.
    auto wrapped = TextMeasure::size(text, view.font(), 110);
    EXPECT_EQ(view.fittingSize(), (Size { 120, wrapped.height + 10 }));
    // The scrolling checks mean something only if the text is higher than the view's 30 points.
    ASSERT_GT(view.fittingSize().height, 30);

    // Far past the end, the offset stops where the last part of the text fills the view: the
    // fitting height less 30.
    view.scrollToOffset(1e6);
    EXPECT_EQ(view.scrollOffset(), view.fittingSize().height - 30);
    view.scrollToOffset(-4);
    EXPECT_EQ(view.scrollOffset(), 0);

    // Scrolls away from the top, so that the 0 expected at the end cannot be just the starting
    // value.
    view.scrollToOffset(10);
    view.sizeToFit();
    EXPECT_EQ(view.frame().width, 120);
    EXPECT_EQ(view.frame().height, view.fittingSize().height);
    view.setStringValue("short");
    EXPECT_EQ(view.scrollOffset(), 0) << "a shorter text cannot stay scrolled past its end";
}

TEST_F(TextViewTest, TypingAppendsWhileEditableAndEnabled)
{
    TextView view({ 0, 0, 100, 40 }, "ab");
    EXPECT_TRUE(view.typeText("c"));
    EXPECT_EQ(view.stringValue(), "abc");
    // The view stays editable here, so being disabled is enough to refuse typing.
    view.setEnabled(false);
    EXPECT_FALSE(view.typeText("d"));
    EXPECT_EQ(view.objectValue().toString(), "abc");
}

} // namespace
} // namespace platform::ui::test
