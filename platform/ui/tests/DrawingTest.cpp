// Drawing in the view kit: decoded images and their representations, graphics contexts over them
// (state, even-odd paths, dashes, clips, transforms, images drawn source over), views drawn into
// bitmaps, and the system icons.
#include "TestSupport.h"

#include <platform/ui/Backend.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Image.h>
#include <platform/ui/SystemIcons.h>
#include <platform/ui/View.h>

#include <platform/graphics/Context.h>

namespace platform::ui::test {
namespace {

// A failed creation is recorded as a test failure and gives null, so the empty result is never
// dereferenced here.
std::shared_ptr<BitmapImageRep> bitmap(std::uint32_t width, std::uint32_t height)
{
    auto rep = BitmapImageRep::create(width, height);
    EXPECT_TRUE(rep.hasValue());
    return rep ? *rep : nullptr;
}

// Draws `body` with a context over the representation made current, as a view's drawing would.
template <class Body> void drawInto(const std::shared_ptr<BitmapImageRep>& rep, Body body)
{
    // The save comes before setCurrent, so the matching restore also puts back whatever context
    // was current before, which is none in these tests. The body gets the same context that is
    // current: calls on its argument and calls that find the context themselves, such as a path's
    // fill(), reach the same bitmap.
    GraphicsContext::saveGraphicsState();
    auto context = GraphicsContext::withBitmapImageRep(rep);
    GraphicsContext::setCurrent(context);
    body(*context);
    GraphicsContext::restoreGraphicsState();
}

// Pixels are read from the top row down; drawing coordinates go up from the bottom.
bool isColour(const BitmapImageRep& rep, std::uint32_t x, std::uint32_t yFromTop, Color expected)
{
    // For a bitmap of height h, the pixel just above drawing coordinate y is in row h - 1 - y.
    // With h = 8, y = 1 is row 6.
    Color c = rep.colorAt(x, yFromTop);
    // A difference of 0.02 is about five steps of a 0 to 255 channel, enough for rounding and
    // blending. Alpha is compared as well, so a clear pixel never passes for an opaque black one.
    auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
    return near(c.red, expected.red) && near(c.green, expected.green) && near(c.blue, expected.blue)
        && near(c.alpha, expected.alpha);
}

TEST(Drawing, PNGFilesAreDecodedIntoARepresentation)
{
    auto image = Image::fromFile(dataFolder() / "check.png");
    ASSERT_TRUE(image.hasValue());
    ASSERT_EQ((*image)->representations().size(), 1u);
    const auto& rep = *(*image)->representations()[0];
    EXPECT_EQ(rep.pixelsWide(), 12u);
    EXPECT_EQ(rep.pixelsHigh(), 10u);
    EXPECT_EQ(rep.colorAt(0, 0).alpha, 1.0);

    // Content that cannot be decoded must come back as an error, not as an image with no
    // representations.
    auto unreadable = Image::fromFile(dataFolder() / "not_an_image.png");
    EXPECT_FALSE(unreadable.hasValue());

    // PNG is lossless, so the pixels are compared exactly after encoding and decoding again,
    // without the tolerance of isColour. The assertion in the loop stops at the first differing
    // pixel instead of reporting up to 120 of them.
    auto again = BitmapImageRep::withPNGData(rep.pngData());
    ASSERT_TRUE(again.hasValue());
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 12; ++x)
            ASSERT_EQ((*again)->colorAt(x, y), rep.colorAt(x, y)) << x << "," << y;
}

TEST(Drawing, StateNestsAndAnUnmatchedRestoreDoesNothing)
{
    auto rep = bitmap(4, 4);
    drawInto(rep, [&](GraphicsContext& context) {
        context.setFillColor(Color::rgb(1, 0, 0));
        // The red fill is set before the save and the shift and the blue after it. The blue
        // rectangle moves from columns 0 and 1 to columns 2 and 3. After the restore the last fill
        // must be red again and land in column 0; a shift that leaked out would put it in column
        // 2.
        GraphicsContext::saveGraphicsState();
        context.translate(2, 0);
        context.setFillColor(Color::rgb(0, 0, 1));
        context.fillRect({ 0, 0, 2, 4 });
        GraphicsContext::restoreGraphicsState();
        context.fillRect({ 0, 0, 1, 4 });
    });
    // drawInto has already balanced its own save, so this restore has nothing to match. It must
    // leave the current context null.
    GraphicsContext::restoreGraphicsState();
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    EXPECT_TRUE(isColour(*rep, 0, 0, Color::rgb(1, 0, 0)));
    EXPECT_TRUE(isColour(*rep, 1, 0, Color::clear()));
    EXPECT_TRUE(isColour(*rep, 3, 3, Color::rgb(0, 0, 1)));
}

TEST(Drawing, PathsFillEvenOddStrokeDashedAndClip)
{
    auto ring = bitmap(10, 10);
    drawInto(ring, [&](GraphicsContext& context) {
        context.setFillColor(Color::rgb(0, 1, 0));
        auto path = BezierPath::withRect({ 0, 0, 10, 10 });
        // The inner rectangle spans 3 to 7 on both axes. The middle of the bitmap lies in two
        // rectangles, an even count, and stays empty; pixel (1, 1) lies in one and is filled.
        path.appendRect({ 3, 3, 4, 4 });
        path.setWindingRule(WindingRule::EvenOdd);
        path.fill();
    });
    EXPECT_TRUE(isColour(*ring, 1, 1, Color::rgb(0, 1, 0)));
    EXPECT_TRUE(isColour(*ring, 5, 5, Color::clear())) << "the inner rectangle is a hole";

    auto dashed = bitmap(12, 2);
    drawInto(dashed, [&](GraphicsContext& context) {
        context.setStrokeColor(Color::black());
        BezierPath line;
        line.moveTo({ 0, 1 });
        line.lineTo({ 12, 1 });
        // Centred on y = 1, a width of 2 covers exactly the two rows of the bitmap. No pixel is
        // half covered, so each column is either fully black or clear.
        line.setLineWidth(2);
        line.setLineDash({ 3, 3 });
        line.stroke();
    });
    // Three on and three off from x = 0 gives black columns 0 to 2 and 6 to 8. For x = 7, 7 / 3 is
    // 2, which is even, so black is expected; x = 4 gives 1, so clear.
    for (std::uint32_t x = 0; x < 12; ++x)
        EXPECT_TRUE(isColour(*dashed, x, 0, (x / 3) % 2 == 0 ? Color::black() : Color::clear())) << x;

    auto clipped = bitmap(8, 8);
    drawInto(clipped, [&](GraphicsContext& context) {
        // The two clips must intersect, the second narrowing the first and not replacing it. Pixel
        // (6, 4) is inside the oval but right of the rectangle, and the corner (0, 0) is inside
        // the rectangle but outside the oval, so each clip is shown to work by itself.
        context.clipToRect({ 0, 0, 4, 8 });
        BezierPath::withOvalInRect({ 0, 0, 8, 8 }).addClip();
        context.setFillColor(Color::white());
        context.fillRect({ 0, 0, 8, 8 });
    });
    EXPECT_TRUE(isColour(*clipped, 2, 4, Color::white()));
    EXPECT_TRUE(isColour(*clipped, 6, 4, Color::clear())) << "outside the rectangle clip";
    EXPECT_TRUE(isColour(*clipped, 0, 0, Color::clear())) << "outside the oval clip";
}

TEST(Drawing, TransformsAndImagesDrawnSourceOver)
{
    auto rep = bitmap(8, 8);
    auto overlay = bitmap(1, 1);
    overlay->setColor(Color::rgb(0, 0, 1, 0.5), 0, 0);
    drawInto(rep, [&](GraphicsContext& context) {
        context.setFillColor(Color::rgb(1, 0, 0));
        context.fillRect({ 0, 0, 8, 8 });
        // The scale applies to what is drawn after it: the 2 by 2 target becomes 4 by 4 at the
        // bottom left, which is columns 0 to 3 and rows 4 to 7 from the top. The checks below take
        // one pixel inside, one just above and one to the right.
        context.concat(AffineTransform { 2, 0, 0, 2, 0, 0 });
        EXPECT_TRUE(context.drawRepresentation(*overlay, { 0, 0, 2, 2 }));
    });
    // Source over gives 0.5 of blue plus the remaining 0.5 of red, and the result stays opaque
    // because the ground was.
    EXPECT_TRUE(isColour(*rep, 1, 6, Color::rgb(0.5, 0, 0.5))) << "blue at half opacity over red, scaled by 2";
    EXPECT_TRUE(isColour(*rep, 1, 3, Color::rgb(1, 0, 0)));
    EXPECT_TRUE(isColour(*rep, 5, 6, Color::rgb(1, 0, 0)));

    auto image = Image::withRepresentations({ 1, 1 }, { overlay });
    auto faded = bitmap(1, 1);
    // The fraction multiplies the image's own alpha: 0.5 times 0.5 over a clear bitmap leaves
    // 0.25.
    drawInto(faded, [&](GraphicsContext&) { EXPECT_TRUE(image->drawInRect({ 0, 0, 1, 1 }, 0.5)); });
    EXPECT_NEAR(faded->colorAt(0, 0).alpha, 0.25, 0.02);
    EXPECT_FALSE(image->drawInRect({ 0, 0, 1, 1 })) << "no current context";
}

// A view that paints beyond the rectangle it is given, so its colour stays inside its frame only
// if the code that draws the view clips it. It takes the current context without a check, so one
// must be set before drawRect runs.
class Swatch : public View {
public:
    Swatch(Rect frame, Color colour)
        : View(frame)
        , m_colour(colour)
    {
    }
    void drawRect(Rect dirty) override
    {
        GraphicsContext::current()->setFillColor(m_colour);
        // Asked for (0, 0, 3, 2), it fills from (-5, -5) with a size of 13 by 12.
        GraphicsContext::current()->fillRect({ dirty.x - 5, dirty.y - 5, dirty.width + 10, dirty.height + 10 });
    }

private:
    Color m_colour;
};

TEST(Drawing, AViewDrawsWithItsSubviewsIntoABitmap)
{
    auto root = std::make_shared<Swatch>(Rect { 0, 0, 10, 6 }, Color::windowBackground());
    // From the bottom this frame covers y 1 to 3, which in a bitmap 6 high is rows 3 and 4 from
    // the top, in columns 2 to 4. Column 5 is therefore the first one past its right edge.
    root->addSubview(std::make_shared<Swatch>(Rect { 2, 1, 3, 2 }, Color::rgb(1, 0, 0)));
    // Added last and covering columns 6 to 9 over the full height, it would turn pixel (8, 2)
    // green if hidden views were drawn.
    auto hidden = std::make_shared<Swatch>(Rect { 6, 0, 4, 6 }, Color::rgb(0, 1, 0));
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto rep = root->bitmapImageRepForCachingDisplay();
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->pixelsWide(), 10u);
    root->cacheDisplay(rep);
    EXPECT_TRUE(isColour(*rep, 2, 4, Color::rgb(1, 0, 0))) << "the subview at (2, 1) from the bottom";
    EXPECT_TRUE(isColour(*rep, 4, 3, Color::rgb(1, 0, 0)));
    EXPECT_TRUE(isColour(*rep, 5, 4, Color::windowBackground())) << "the subview is clipped to its bounds";
    EXPECT_TRUE(isColour(*rep, 8, 2, Color::windowBackground())) << "hidden views are not drawn";
    EXPECT_EQ(GraphicsContext::current(), nullptr);
}

// Text is drawn from the top of its rectangle, clipped to it, and kept in the context's list of texts.
TEST(Drawing, TextIsDrawnInItsRectangleFromTheTop)
{
    auto rep = bitmap(120, 60);
    std::vector<std::string> texts;
    drawInto(rep, [&](GraphicsContext& context) {
        context.drawText("Printer Status", { 10, 0, 100, 60 }, Font::boldSystem(14), Color::black());
        context.drawText("", { 0, 0, 120, 60 }, Font::system(13), Color::black());
        // The texts are copied out inside the body, because the context is held by a local
        // variable of drawInto.
        texts = context.drawnTexts();
    });
    EXPECT_EQ(texts, std::vector<std::string> { "Printer Status" }) << "an empty text is not kept";
    int inked = 0, outside = 0, below = 0;
    for (std::uint32_t y = 0; y < 60; ++y)
        for (std::uint32_t x = 0; x < 120; ++x) {
            // Faint pixels at the edges of the letters are not counted as ink.
            if (rep->colorAt(x, y).alpha < 0.5)
                continue;
            ++inked;
            // The comparisons add 1 or 0. The rectangle starts at 10 and is 100 wide, so ink may
            // appear in columns 10 to 109.
            outside += x < 10 || x >= 110;
            below += y >= 30;
        }
    // Without some ink the two zero counts below would also hold for an empty bitmap.
    EXPECT_GT(inked, 30);
    EXPECT_EQ(outside, 0) << "clipped to its rectangle";
    EXPECT_EQ(below, 0) << "one line, at the top";
}

// A view's own drawing without its subviews, for a back end that shows the subviews itself, and the
// outline's words for it: a view that paints says so and names its texts, one that paints nothing says
// nothing.
TEST(Drawing, AViewsOwnContentAndWhatTheOutlineSaysOfIt)
{
    struct Captioned : Swatch {
        using Swatch::Swatch;
        void drawRect(Rect dirty) override
        {
            // The fill comes first; drawn after the caption it would cover it.
            Swatch::drawRect(dirty);
            GraphicsContext::current()->drawText("Start Here", bounds(), Font::system(12), Color::white());
        }
    };
    auto root = std::make_shared<Captioned>(Rect { 0, 0, 100, 40 }, Color::rgb(0, 0, 1));
    root->addSubview(std::make_shared<Swatch>(Rect { 80, 0, 20, 40 }, Color::rgb(1, 0, 0)));
    auto own = root->drawContent();
    ASSERT_NE(own.representation, nullptr);
    EXPECT_TRUE(own.painted);
    EXPECT_EQ(own.texts, std::vector<std::string> { "Start Here" });
    // Column 90 lies inside the subview's frame, 80 to 100, and row 30 is below the caption at the
    // top. The pixel is blue when the view is drawn alone and red when drawContent(true) includes
    // the subview.
    EXPECT_TRUE(isColour(*own.representation, 90, 30, Color::rgb(0, 0, 1))) << "no subview in the view's own content";
    EXPECT_TRUE(isColour(*root->drawContent(true).representation, 90, 30, Color::rgb(1, 0, 0)));
    // The description starts with a space so that it can follow the frame on an outline line, and
    // it is empty for a view that painted nothing.
    EXPECT_EQ(describeDrawn(own), " drawn text=\"Start Here\"");
    EXPECT_EQ(describeDrawn(std::make_shared<View>(Rect { 0, 0, 10, 10 })->drawContent()), "");

    Window window({ 0, 0, 100, 40 });
    window.setTitle("Drawing");
    window.contentView()->addSubview(root);
    // Each line tells only of the view's own drawing: the content view paints nothing and has no
    // word, the caption stays on its own view's line, and the subview painted without text.
    EXPECT_EQ(outlineViewTree(window), "Window title=\"Drawing\" size=(100, 40)\n  View frame=(0, 0, 100, 40)\n"
                                       "    View frame=(0, 0, 100, 40) drawn text=\"Start Here\"\n"
                                       "      View frame=(80, 0, 20, 40) drawn\n");
}

TEST(Drawing, SystemIconsByFileType)
{
    // The code's bytes are read from the highest down as characters, 63 61 75 74 being c, a, u, t,
    // and the type is put in single quotes.
    EXPECT_EQ(SystemIcons::fileTypeForHFSTypeCode(0x63617574), "'caut'");
    struct Case {
        std::string type;
        std::string name;
    };
    // Quoted type codes and plain file extensions are both accepted, and 'PDF ', padded to four
    // characters, finds the same icon as pdf. A type that is not known gets the docu icon instead
    // of null.
    for (const auto& c : { Case { "'caut'", "caut" }, Case { "'tbin'", "tbin" }, Case { "'stop'", "stop" },
             Case { "'PDF '", "PDF" }, Case { "pdf", "PDF" }, Case { "'TEXT'", "TEXT" }, Case { "'zzzz'", "docu" } }) {
        SCOPED_TRACE(c.type);
        auto icon = SystemIcons::iconForFileType(c.type);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->name(), c.name);
        EXPECT_EQ(icon->size(), (Size { 32, 32 }));
        ASSERT_EQ(icon->representations().size(), 2u);
        EXPECT_EQ(icon->bestRepresentation(16)->pixelsWide(), 16u);
        EXPECT_EQ(icon->bestRepresentation(32)->pixelsWide(), 32u);
        // A request larger than both representations gets the largest there is.
        EXPECT_EQ(icon->bestRepresentation(64)->pixelsWide(), 32u);
    }
    auto caution = SystemIcons::iconForFileType("'caut'");
    EXPECT_TRUE(isColour(*caution->bestRepresentation(32), 16, 26, Color::rgb255(250, 200, 30)));
    EXPECT_EQ(caution->bestRepresentation(32)->colorAt(0, 0).alpha, 0) << "icons have a transparent ground";
}

} // namespace
} // namespace platform::ui::test
