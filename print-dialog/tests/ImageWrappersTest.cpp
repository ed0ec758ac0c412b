// The image classes of the image views: system icons at an icon family's size, light copies for
// disabled controls, framed copies, and the nib view a colour preview draws in.
#include <calderin/CDRXV2DisableImage.h>
#include <calderin/CDRXV2FrameImage.h>
#include <calderin/CDRXV2Icon.h>
#include <calderin/CDRXV2NibColorPreview.h>

#include <platform/ui/GraphicsContext.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::ui::BitmapImageRep;
using platform::ui::Color;

// Pixels are written straight into the rep, with no graphics context involved, so a picture built
// here has one known colour everywhere and any other colour in a copy comes from the class under
// test.
std::shared_ptr<BitmapImageRep> solid(std::uint32_t side, Color colour)
{
    auto rep = BitmapImageRep::create(side, side);
    EXPECT_TRUE(rep.hasValue());
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
            (*rep)->setColor(colour, x, y);
    return *rep;
}

// Packs the characters with the first in the highest byte: "is32" becomes 0x69733332. Each goes
// through uint8_t first, since a negative char would otherwise spread its sign bits over the
// characters before it. The text must have at least four characters.
std::uint32_t fourCharCode(const char* code)
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16
        | std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint8_t(code[3]);
}

// The tolerance absorbs rounding in a bitmap: eight bits hold 0.5 only as 127/255 or 128/255,
// about 0.002 off.
bool near(Color a, Color b)
{
    auto close = [](double x, double y) { return std::abs(x - y) < 0.02; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

TEST(ImageWrappers, SystemIconsTakeTheFamilysSize)
{
    struct Case {
        const char* family;
        OSStatus expected;
        double side;
    };
    for (auto c : { Case { "is32", 0, 16 }, Case { "il32", 0, 32 }, Case { "ic08", -50, 0 } }) {
        SCOPED_TRACE(c.family);
        CDRXV2Icon icon;
        // A good icon is made first on the same object, so the "ic08" case proves that a failed
        // creation drops the icon already held, not merely that none was made.
        ASSERT_EQ(icon.createSystemIconImage(fourCharCode("caut"), fourCharCode("il32")), 0);
        EXPECT_EQ(icon.createSystemIconImage(fourCharCode("tbin"), fourCharCode(c.family)), c.expected);
        EXPECT_EQ(icon.isValid(), c.expected == 0) << "a failed creation leaves no icon";
        if (icon.isValid()) {
            EXPECT_EQ(icon.getImage()->size(), (platform::ui::Size { c.side, c.side }));
            // The image is named after the icon's own code, not the family's.
            EXPECT_EQ(icon.getImage()->name(), "tbin");
            EXPECT_EQ(icon.getImage()->bestRepresentation(c.side)->pixelsWide(), std::uint32_t(c.side));
        }
    }
}

TEST(ImageWrappers, ALightCopyMovesEveryColourHalfWayToWhite)
{
    auto mixed = BitmapImageRep::create(3, 1);
    ASSERT_TRUE(mixed.hasValue());
    (*mixed)->setColor(Color::black(), 0, 0);
    (*mixed)->setColor(Color::white(), 1, 0);
    (*mixed)->setColor(Color::clear(), 2, 0);
    // The two representations differ in pixel size, so a copy that redrew one of them twice or
    // swapped them would show in the widths below.
    auto image = platform::ui::Image::withRepresentations({ 3, 1 }, { *mixed, solid(6, Color::rgb(1, 0, 0)) }, "mixed");
    CDRXV2DisableImage light;
    ASSERT_EQ(light.createDisableImage(image), 0);
    const auto& reps = light.getImage()->representations();
    ASSERT_EQ(reps.size(), 2u) << "every representation, in order";
    EXPECT_EQ(reps[0]->pixelsWide(), 3u);
    EXPECT_EQ(reps[1]->pixelsWide(), 6u);
    // Each channel c becomes (c + 1) / 2: black 0 gives 0.5, white stays 1, and red (1, 0, 0)
    // gives (1, 0.5, 0.5).
    EXPECT_TRUE(near(reps[0]->colorAt(0, 0), Color::grey(0.5)));
    EXPECT_TRUE(near(reps[0]->colorAt(1, 0), Color::white()));
    EXPECT_EQ(reps[0]->colorAt(2, 0).alpha, 0) << "transparent stays transparent";
    EXPECT_TRUE(near(reps[1]->colorAt(3, 3), Color::rgb(1, 0.5, 0.5)));
    EXPECT_EQ(light.getImage()->size(), image->size());

    // The object still holds the light copy from above, so the refusal must also clear it.
    EXPECT_EQ(light.createDisableImage(nullptr), -50);
    EXPECT_FALSE(light.isValid());
    EXPECT_EQ(platform::ui::GraphicsContext::current(), nullptr) << "the graphics state is restored";
}

TEST(ImageWrappers, AFramedCopyKeepsThePictureInTheMiddle)
{
    const Color blue = Color::rgb(0, 0, 1), red = Color::rgb(1, 0, 0);
    auto image = platform::ui::Image::withRepresentations({ 10, 10 }, { solid(10, blue) });
    struct Case {
        std::int64_t width;
        // A first pixel greater than the last stands for no middle at all, because no x can then
        // satisfy both bounds.
        std::uint32_t firstInner, lastInner; // the picture's pixels, when there is a middle
    };
    // On a side of 10 pixels a width of 2 leaves 2 to 7, and 0 leaves the whole picture. A width
    // of 5 already meets itself in the middle (5 + 5 = 10), and 9 overlaps, so both give frame
    // colour everywhere.
    for (auto c : { Case { 2, 2, 7 }, Case { 0, 0, 9 }, Case { 5, 1, 0 }, Case { 9, 1, 0 } }) {
        SCOPED_TRACE(c.width);
        CDRXV2FrameImage framed;
        ASSERT_EQ(framed.createFrameImage(image, c.width, red), 0);
        const auto& rep = *framed.getImage()->representations().at(0);
        for (std::uint32_t y = 0; y < 10; ++y)
            for (std::uint32_t x = 0; x < 10; ++x) {
                const bool inner = x >= c.firstInner && x <= c.lastInner && y >= c.firstInner && y <= c.lastInner;
                ASSERT_TRUE(near(rep.colorAt(x, y), inner ? blue : red)) << x << "," << y;
            }
    }
    CDRXV2FrameImage refused;
    // Zero is a valid width, as the cases show; only a negative one is refused here, and no image
    // is left.
    EXPECT_EQ(refused.createFrameImage(image, -1, red), -50);
    EXPECT_FALSE(refused.isValid());
}

// Paints into the current context without making one, so the view has to make its target current
// before it calls the source. It also keeps the view it was called with.
class FillingSource : public CDRXV2NibColorPreviewDataSource {
public:
    void nibColorPreview(CDRXV2NibColorPreview* view, platform::ui::Rect rect) override
    {
        asked = view;
        platform::ui::GraphicsContext::current()->setFillColor(Color::rgb(0, 1, 0));
        platform::ui::GraphicsContext::current()->fillRect(rect);
    }
    CDRXV2NibColorPreview* asked = nullptr;
};

TEST(ImageWrappers, TheNibColourPreviewDrawsThroughItsDataSource)
{
    auto view = std::make_shared<CDRXV2NibColorPreview>(platform::ui::Rect { 0, 0, 4, 4 });
    auto rep = view->bitmapImageRepForCachingDisplay();
    view->cacheDisplay(rep);
    EXPECT_EQ(rep->colorAt(1, 1).alpha, 0) << "nothing without a data source";
    FillingSource source;
    EXPECT_EQ(view->setPreviewDataSource(&source), 0);
    // The same bitmap is used again; its pixel was transparent a moment ago, so the green can only
    // come from the source.
    view->cacheDisplay(rep);
    EXPECT_EQ(source.asked, view.get());
    EXPECT_TRUE(near(rep->colorAt(1, 1), Color::rgb(0, 1, 0)));
}

} // namespace
