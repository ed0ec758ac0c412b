// The class-operation utilities: texts, numbers and units, paper rectangles, files, menus, tab views
// and child views.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2Rect.h>
#include <calderin/UDRXV2File.h>
#include <calderin/UDRXV2Math.h>
#include <calderin/UDRXV2Menu.h>
#include <calderin/UDRXV2PMRect.h>
#include <calderin/UDRXV2String.h>
#include <calderin/UDRXV2TabView.h>
#include <calderin/UDRXV2View.h>

#include <platform/ui/Menu.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

#include <cmath>
#include <limits>

using namespace calderin_test;

namespace {

// Opens in binary mode so that the bytes are compared unchanged. A file that cannot be opened
// reads as an empty string, which fails a comparison with any expected text that is not empty.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StringUtility, NumbersFormatAsPlainDecimals)
{
    EXPECT_EQ(UDRXV2String::stringWithUInt32(4294967295u), "4294967295");
    EXPECT_EQ(UDRXV2String::stringWithSInt32(-5), "-5");
    EXPECT_EQ(UDRXV2String::stringWithUInt64(18446744073709551615ull), "18446744073709551615");
    // The smallest value has no positive counterpart in 64 bits, so formatting it by negating
    // first would overflow.
    EXPECT_EQ(UDRXV2String::stringWithSInt64(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(UDRXV2String::stringWithFloat64(0.5), "0.50000000000000");
    // 1e300 has 301 digits before the point, then come the point and 14 decimals: 316 characters,
    // too many for a small fixed buffer.
    EXPECT_EQ(UDRXV2String::stringWithFloat64(1e300).size(), 301u + 15u);
}

// Two steps with different rules: the target must occur in its exact case, or the text comes back
// unchanged; once it does, matches in either case are replaced. "Eve" holds a small "e", so its
// "E" changes as well and the result is "ava", while "Letter" holds no "letter" and stays.
TEST(StringUtility, ReplaceTestsExactlyButReplacesWithoutRegardToCase)
{
    EXPECT_EQ(UDRXV2String::stringWithReplaceString("Letter", "letter", "x"), "Letter");
    EXPECT_EQ(UDRXV2String::stringWithReplaceString("Eve", "e", "a"), "ava");
    EXPECT_EQ(UDRXV2String::stringWithReplaceString("abc", "", "x"), "abc");
    EXPECT_EQ(UDRXV2String::stringWithReplaceString(std::nullopt, "a", "b"), std::nullopt);
}

TEST(StringUtility, FetchTakesTheFirstPrefixAndTheLastSuffix)
{
    // The first "[" is at index 1 and the last "]" at index 5, so the inner "]" stays in the
    // result.
    EXPECT_EQ(UDRXV2String::stringWithFetchString("a[b]c]d", "[", "]"), "b]c");
    EXPECT_EQ(UDRXV2String::stringWithFetchString("FY17LFPUI", "FY", "LFPUI"), "17");
    // Both marks are present, but the last "]" comes before the first "[", which counts as not
    // found.
    EXPECT_EQ(UDRXV2String::stringWithFetchString("a]b[c", "[", "]"), std::nullopt);
    EXPECT_EQ(UDRXV2String::stringWithFetchString("abc", "[", "]"), std::nullopt);
    // Marks with nothing between them give an empty text, which callers must keep apart from the
    // missing value above.
    EXPECT_EQ(UDRXV2String::stringWithFetchString("[]", "[", "]"), "");
    EXPECT_EQ(UDRXV2String::stringWithFetchString("[x]", std::nullopt, "]"), std::nullopt);
}

// The first target is replaced once, then targets are removed until none is left. In "a-----b" the
// first "--" becomes "-", which leaves four dashes, and two removals give "ab".
TEST(StringUtility, OmitKeepsTheFirstReplacementAndDropsTheRest)
{
    EXPECT_EQ(UDRXV2String::stringWithOmitCharactersString("a--b--c", "--", "-"), "a-bc");
    // A replacement that holds the target loses it in the next round.
    EXPECT_EQ(UDRXV2String::stringWithOmitCharactersString("x-y", "-", "--"), "xy");
    EXPECT_EQ(UDRXV2String::stringWithOmitCharactersString("abc", "-", "+"), "abc");
    // Removals that join the text's neighbours into a new target remove that too.
    EXPECT_EQ(UDRXV2String::stringWithOmitCharactersString("a-----b", "--", "-"), "ab");
    // Replacing the target by itself must not loop forever. The text is unchanged at first, then
    // loses the inner "ab" to become "xaby", and then the newly joined one to become "xy".
    EXPECT_EQ(UDRXV2String::stringWithOmitCharactersString("xaabby", "ab", "ab"), "xy");
}

TEST(MathUtility, UnitsAndResolutionsConvertWithoutRounding)
{
    EXPECT_DOUBLE_EQ(UDRXV2Math::dPI72To360(1), 5);
    EXPECT_DOUBLE_EQ(UDRXV2Math::dPI360To72(1), 0.2);
    // 720 pixels at 360 per inch are 2 inches, at 25.4 mm each.
    EXPECT_DOUBLE_EQ(UDRXV2Math::pixelToMM(720, 360), 50.8);
    EXPECT_DOUBLE_EQ(UDRXV2Math::cMToPixel(2.54, 300), 300);
    // 5 * 3 / 2 is 7.5. The last argument asks for a whole number, and the half then goes away
    // from zero: 8 here and -8 for -5.
    EXPECT_DOUBLE_EQ(UDRXV2Math::scaleValue(5, 2, 3, false), 7.5);
    EXPECT_DOUBLE_EQ(UDRXV2Math::scaleValue(5, 2, 3, true), 8);
    EXPECT_DOUBLE_EQ(UDRXV2Math::scaleValue(-5, 2, 3, true), -8);
}

// Nearest sends a half away from zero, down goes towards minus infinity and up towards plus
// infinity. The negative rows tell these apart from cutting off digits: -2.5 gives -3, -3 and -2.
// A value that already fits its places, such as 2.0, stays as it is.
TEST(MathUtility, RoundingDirections)
{
    struct Case {
        double value;
        int places;
        double nearest, down, up;
    };
    const Case cases[] = {
        { 1.25, 1, 1.3, 1.2, 1.3 },
        { -2.5, 0, -3, -3, -2 },
        { -1.25, 1, -1.3, -1.3, -1.2 },
        { 2.0, 2, 2.0, 2.0, 2.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(UDRXV2Math::roundOfDecimalPoint(c.value, c.places), c.nearest);
        EXPECT_DOUBLE_EQ(UDRXV2Math::roundDownOfDecimalPoint(c.value, c.places), c.down);
        EXPECT_DOUBLE_EQ(UDRXV2Math::roundUpOfDecimalPoint(c.value, c.places), c.up);
    }
    // Without a second argument the rounding is to whole numbers.
    EXPECT_DOUBLE_EQ(UDRXV2Math::roundOfDecimalPoint(0.5), 1);
    EXPECT_DOUBLE_EQ(UDRXV2Math::roundDownOfDecimalPoint(-0.5), -1);
}

TEST(MathUtility, AbsoluteValuesAndTheirComparison)
{
    const auto minimum = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(UDRXV2Math::absoluteSInt64Value(-7), 7);
    // The smallest value comes back unchanged and still negative, so callers cannot rely on a
    // result of zero or more.
    EXPECT_EQ(UDRXV2Math::absoluteSInt64Value(minimum), minimum);
    // The answer names the side with the larger magnitude: 2 for the first, 1 for the second, 0
    // when they are equal.
    EXPECT_EQ(UDRXV2Math::compareAbsoluteValue(-5, 3), 2);
    EXPECT_EQ(UDRXV2Math::compareAbsoluteValue(-3, 3), 0);
    EXPECT_EQ(UDRXV2Math::compareAbsoluteValue(2, -3), 1);
    // The smallest value still counts as larger in magnitude than the largest one. Comparing two
    // results of absoluteSInt64Value as signed numbers would say the opposite.
    EXPECT_EQ(UDRXV2Math::compareAbsoluteValue(minimum, std::numeric_limits<std::int64_t>::max()), 2);
}

// One side of zero length is enough to make a rectangle empty.
TEST(PaperRect, EmptinessAndEqualityWithinATenthOfAMillimetre)
{
    PMRect wide {};
    UDRXV2PMRect::setRect(wide, 0, 0, 0, 10);
    EXPECT_TRUE(UDRXV2PMRect::isRectEmpty(wide));
    PMRect flat {};
    UDRXV2PMRect::setRect(flat, 0, 0, 10, 0);
    EXPECT_TRUE(UDRXV2PMRect::isRectEmpty(flat));

    const PMRect base { 10, 20, 110, 220 };
    PMRect near = base;
    // A tenth of a millimetre is 72 / 254, about 0.28346 points, so 0.28 is still equal and 0.2835
    // no longer is.
    near.top += 0.28;
    EXPECT_TRUE(UDRXV2PMRect::isEqualRect(base, near));
    // Starts again from the base, so that the two shifts do not add up.
    near.top = base.top + 0.2835;
    EXPECT_FALSE(UDRXV2PMRect::isEqualRect(base, near));
}

TEST(PaperRect, ConversionsAndOffsets)
{
    // The fields run top, left, bottom, right, while the view rectangle wants x, y, width and
    // height. So x is 20, y is 10, the width 220 - 20 and the height 110 - 10.
    PMRect rect { 10, 20, 110, 220 };
    const auto view = UDRXV2PMRect::nSRectWithPMRect(rect);
    EXPECT_EQ(view.x, 20);
    EXPECT_EQ(view.y, 10);
    EXPECT_EQ(view.width, 200);
    EXPECT_EQ(view.height, 100);

    const auto array = UDRXV2PMRect::arrayWithPMRect(rect);
    EXPECT_EQ(array.describe(), "[10.0, 20.0, 110.0, 220.0]");
    const auto back = UDRXV2PMRect::pMRectWithArray(array);
    EXPECT_TRUE(UDRXV2PMRect::isEqualRect(back, rect));

    // Changes the rectangle in place and keeps its size; the checks after it build on the moved
    // one.
    UDRXV2PMRect::offsetToOrigin(rect);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(UDRXV2PMRect::width(rect), 200);
    EXPECT_EQ(UDRXV2PMRect::height(rect), 100);
    // The horizontal shift comes first, then the vertical one: left and right grow by 5, top and
    // bottom shrink by 5.
    UDRXV2PMRect::offsetRect(rect, 5, -5);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right, 205);
    EXPECT_EQ(rect.top, -5);
    EXPECT_EQ(rect.bottom, 95);
}

TEST(GeometryObjects, RectanglesCompareExactlyByOriginAndSize)
{
    auto rect = CDRXV2Rect::rect({ 1, 2, 3, 4 });
    EXPECT_TRUE(rect->isEqualRect({ 1, 2, 3, 4 }));
    EXPECT_TRUE(rect->isEqualRectPoint({ 1, 2, 9, 9 }));
    // No tolerance here, unlike the paper rectangles above.
    EXPECT_FALSE(rect->isEqualRectSize({ 1, 2, 3, 4.0000001 }));
    // The pointer leads into the object itself, so a write through it shows in width().
    rect->rectP()->width = 30;
    EXPECT_EQ(rect->width(), 30);
    EXPECT_TRUE(CDRXV2Rect::rect()->isEqualRect({}));
}

TEST(FileUtility, WritingAppendsOrReplacesAndNeverCreatesFolders)
{
    TemporaryFolder folder;
    // Paths such as "/Library" resolve inside the temporary folder while this is in scope. The
    // test reads the files back through the folder's real path.
    platform::ScopedSystemRoot root(folder.path());
    writeFile(folder.path() / "Library" / "note.txt", "a much longer old text");
    EXPECT_TRUE(UDRXV2File::isDirectory("/Library"));
    EXPECT_FALSE(UDRXV2File::isDirectory("/Library/note.txt"));

    // The new text is shorter than the old one, so a replacement that did not cut the file would
    // leave the old tail behind.
    EXPECT_EQ(UDRXV2File::writeToFile("new", "/Library/note.txt", true), 0);
    EXPECT_EQ(readFile(folder.path() / "Library" / "note.txt"), "new");
    EXPECT_EQ(UDRXV2File::writeToFile("+more", "/Library/note.txt", false), 0);
    EXPECT_EQ(readFile(folder.path() / "Library" / "note.txt"), "new+more");
    // Appending to a file that does not exist creates it, provided its folder is there.
    EXPECT_EQ(UDRXV2File::writeToFile("first", "/Library/fresh.txt", false), 0);
    EXPECT_EQ(readFile(folder.path() / "Library" / "fresh.txt"), "first");

    EXPECT_EQ(UDRXV2File::writeToFile("lost", "/Missing/note.txt", true), -50) << "nothing written is no success";
    // A folder as the target fails like a missing one.
    EXPECT_EQ(UDRXV2File::writeToFile("lost", "/Library", true), -50);
    EXPECT_FALSE(UDRXV2File::isExist("/Missing"));
}

std::shared_ptr<platform::ui::TabView> tabViewWith(std::initializer_list<const char*> identifiers)
{
    auto tabView = std::make_shared<platform::ui::TabView>();
    for (const char* identifier : identifiers)
        tabView->addItem(std::make_shared<platform::ui::TabViewItem>(identifier));
    return tabView;
}

TEST(TabViewUtility, IdentifierPartsCarryTextsNumbersAndPoints)
{
    auto tabView = tabViewWith({ "FTMv.-1.10.20", "DAMv", "FTMv.99999999999" });
    auto* item = tabView->itemAt(0);
    std::string text;
    EXPECT_EQ(UDRXV2TabView::getSeparateStringByTabViewItem(item, 0, text), 0);
    EXPECT_EQ(text, "FTMv");
    // The identifier splits at its dots into parts 0 to 3, so part 4 does not exist. The output is
    // cleared on failure and does not keep "FTMv" from the call before.
    EXPECT_EQ(UDRXV2TabView::getSeparateStringByTabViewItem(item, 4, text), -50);
    EXPECT_EQ(text, "");

    std::int64_t signedValue = 1;
    EXPECT_EQ(UDRXV2TabView::getSeparateSInt64ByTabViewItem(item, 1, signedValue), 0);
    EXPECT_EQ(signedValue, -1);
    std::uint64_t unsignedValue = 0;
    // The part "-1" is not refused for an unsigned result; it wraps to the value with all bits
    // set.
    EXPECT_EQ(UDRXV2TabView::getSeparateUInt64ByTabViewItem(item, 1, unsignedValue), 0);
    EXPECT_EQ(unsignedValue, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(UDRXV2TabView::getSeparateSInt64ByTabViewItem(item, 9, signedValue), -50);
    EXPECT_EQ(signedValue, 0);
    // 99999999999 does not fit in 32 bits and stops at the largest signed value, yet the call
    // reports success.
    EXPECT_EQ(UDRXV2TabView::getSeparateSInt64ByTabViewItem(tabView->itemAt(2), 1, signedValue), 0);
    EXPECT_EQ(signedValue, 2147483647) << "read as a 32-bit number";

    platform::ui::Point point;
    // A point takes two parts in a row, here 10 and 20. Starting at part 3 leaves no part for y,
    // so that call fails and resets the point.
    EXPECT_EQ(UDRXV2TabView::getSeparatePointByTabViewItem(item, 2, point), 0);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    EXPECT_EQ(UDRXV2TabView::getSeparatePointByTabViewItem(item, 3, point), -50);
    EXPECT_EQ(point.x, 0);
}

TEST(TabViewUtility, FindingByPartTakesTheLastMatchAndByIdentifierTheFirst)
{
    auto tabView = tabViewWith({ "FTMv.1", "DAMv", "FTMv.2", "DAMv" });
    platform::ui::TabViewItem* found = nullptr;
    // Items 0 and 2 both have "FTMv" as their first part, and the later one wins.
    ASSERT_TRUE(UDRXV2TabView::findSeparateStringTabViewItem(tabView.get(), 0, "FTMv", found));
    EXPECT_EQ(found, tabView->itemAt(2));
    // A failed search sets the result to null, so the item found just before does not survive in
    // it.
    EXPECT_FALSE(UDRXV2TabView::findSeparateStringTabViewItem(tabView.get(), 1, "3", found));
    EXPECT_EQ(found, nullptr);
    ASSERT_TRUE(UDRXV2TabView::findTabViewItemWithIdentifier(tabView.get(), "DAMv", found));
    EXPECT_EQ(found, tabView->itemAt(1));
    EXPECT_FALSE(UDRXV2TabView::hasTabViewItemWithIdentifier(tabView.get(), "OpMv"));
    EXPECT_TRUE(UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView.get(), "FTMv.2", 2));
    // Index 4 is past the last of the four items and answers false.
    EXPECT_FALSE(UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView.get(), "FTMv.2", 4));
}

// A tab view answers with one view for each item in item order, whichever tab is showing. A plain
// view answers with its direct subviews, and null gives an empty list.
TEST(ViewUtility, ATabViewGivesTheViewsOfAllItemsShownOrNot)
{
    auto tabView = tabViewWith({ "a", "b", "c" });
    auto views = UDRXV2View::getSubViews(tabView.get());
    ASSERT_EQ(views.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(views[i], tabView->itemAt(i)->view());

    auto plain = std::make_shared<platform::ui::View>();
    plain->addSubview(std::make_shared<platform::ui::View>());
    EXPECT_EQ(UDRXV2View::getSubViews(plain.get()).size(), 1u);
    EXPECT_TRUE(UDRXV2View::getSubViews(nullptr).empty());
    EXPECT_EQ(UDRXV2View::getViewArray(plain).size(), 1u);
    EXPECT_TRUE(UDRXV2View::getViewArray(nullptr).empty());
}

// Builds three nested menus, "Media" > "Photo" > "Glossy", to tell one step up from the way to the
// top: from the leaf, the item above is "Photo" and the root is "Media".
TEST(MenuUtility, RootItemsAndSelectability)
{
    auto top = std::make_shared<platform::ui::Menu>();
    auto topItem = top->addItem("Media", 1);
    auto middle = std::make_shared<platform::ui::Menu>();
    topItem->setSubmenu(middle);
    auto middleItem = middle->addItem("Photo", 2);
    auto bottom = std::make_shared<platform::ui::Menu>();
    middleItem->setSubmenu(bottom);
    auto leaf = bottom->addItem("Glossy", 3);
    bottom->addSeparator();

    platform::ui::MenuItem* above = nullptr;
    ASSERT_TRUE(UDRXV2Menu::findSuperMenuItem(leaf.get(), above));
    EXPECT_EQ(above, middleItem.get());
    EXPECT_EQ(UDRXV2Menu::getRootMenuItem(leaf.get()), topItem.get());
    // An item at the top is its own root, although the search for an item above it fails.
    EXPECT_EQ(UDRXV2Menu::getRootMenuItem(topItem.get()), topItem.get());
    EXPECT_FALSE(UDRXV2Menu::findSuperMenuItem(topItem.get(), above));

    EXPECT_TRUE(UDRXV2Menu::isSelectableItem(leaf.get()));
    // Index 1 of the bottom menu is the separator, which cannot be chosen.
    EXPECT_FALSE(UDRXV2Menu::isSelectableItem(bottom->itemAt(1)));

    auto made = UDRXV2Menu::menuItemWithTitle("Plain", 7);
    EXPECT_EQ(made->title(), "Plain");
    EXPECT_EQ(made->tag(), 7);
    // The item is made without an action, so a caller that needs one has to set it.
    EXPECT_FALSE(made->hasAction());
    EXPECT_EQ(made->keyEquivalent(), "");
    auto styled = UDRXV2Menu::menuItemWithAttributedTitle(platform::ui::AttributedString("Bold"), 8);
    ASSERT_TRUE(styled->attributedTitle().has_value());
    EXPECT_EQ(styled->tag(), 8);
}

} // namespace
