// Styled labels and buttons, the arrow buttons' shape and hit test, blinking and link fields, the title
// that shrinks to fit, sheets, the splash and the looping movie.
#include <testing/assistant/ShellUITestSupport.h>

#include <torvane/KLQTMovieBlockView.h>
#include <torvane/ZULBlinkTextField.h>
#include <torvane/ZULControlButton.h>
#include <torvane/ZULLinkTextField.h>
#include <torvane/ZULMainAreaTitleTextField.h>
#include <torvane/ZULMovieFile.h>
#include <torvane/ZULMoviePlayerView.h>
#include <torvane/ZULProgressSheetController.h>
#include <torvane/ZULSplashWindowController.h>
#include <torvane/ZULTextField.h>

#include <tessel/QBColor.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/TestHook.h>
#include <platform/ui/Font.h>
#include <platform/ui/Window.h>

#include <hostprobe/QBHostSystem.h>

namespace {

using namespace platform::ui;
using shelltest::ShellUITest;

// Adds nothing to ShellUITest, which supplies m_clock. The timed tests move that clock forward by
// hand, so they can check the last millisecond before an event and the event itself without
// waiting.
class ZULControls : public ShellUITest { };

// A complete pair of brackets is removed and the words between turn bold. A bracket that is never
// closed is ordinary text and stays visible.
TEST_F(ZULControls, BracketedWordsTurnBoldAndLoseTheirBrackets)
{
    struct Case {
        const char* text;
        const char* shown;
        const char* bold; // the part in bold, "" for none
    };
    const Case cases[] = {
        { "Press [Next] now", "Press Next now", "Next" },
        { "Press \xEF\xBC\xBBNext\xEF\xBC\xBD now", "Press Next now", "Next" },
        { "No brackets", "No brackets", "" },
        { "Open [only", "Open [only", "" },
        { "[a] and [b]", "a and b", "a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZULTextField field;
        // Style 100 is the default style and not bold, so a bold run can only come from the
        // brackets.
        field.setStringValue(c.text, 100);
        auto value = field.attributedStringValue();
        EXPECT_EQ(value.string(), c.shown);
        std::string bold;
        for (const auto& run : value.runs()) {
            // Keeps the first bold run only. For "[a] and [b]" that is "a", while the check of the
            // whole string shows that both pairs of brackets are gone.
            if (run.attributes.font && run.attributes.font->bold && bold.empty())
                bold = value.string().substr(run.start, run.length);
        }
        EXPECT_EQ(bold, c.bold);
    }
}

TEST_F(ZULControls, TextStylesGiveSizeWeightUnderlineAndColour)
{
    ZULTextField field;
    field.setStringValue("Title", 101); // TITLE: bold 18, #1A4F8B
    auto title = field.attributedStringValue().attributesAt(0);
    EXPECT_EQ(title.font, Font::boldSystem(18));
    EXPECT_EQ(title.color, Color::rgb255(0x1A, 0x4F, 0x8B));

    field.setStringValue("Link", 105); // LINK: underlined, blue
    auto link = field.attributedStringValue().attributesAt(0);
    EXPECT_TRUE(link.underline);
    EXPECT_EQ(link.color, Color::rgb255(0, 0, 0xFF));

    // An empty text must give an attributed string without content, so there is no position 0
    // whose attributes could be read.
    field.setStringValue("");
    EXPECT_TRUE(field.attributedStringValue().empty());

    ZULButton button;
    button.setTitle("Next", 4); // SEQUENCE_CONTROL: bold 13
    EXPECT_EQ(button.attributedTitle().attributesAt(0).font, Font::boldSystem(13));
    // The style has no colour of its own. The title must then carry no colour attribute at all
    // rather than an explicit black, which would override the button's own drawing.
    EXPECT_EQ(button.attributedTitle().attributesAt(0).color, std::nullopt);
}

// The button's frame is a rectangle, but its right end is an arrow, so clicks in the cut-off
// corners must not count. The points are window coordinates: the frame covers 100 to 180 across
// and 50 to 78 upwards, with its middle at 64.
TEST_F(ZULControls, ArrowButtonTakesClicksOnlyOnItsTipNearTheRightEdge)
{
    Window window({ 0, 0, 300, 200 });
    auto button = std::make_shared<ZULControlButton>();
    button->setArrowDirection(ZULControlButton::Right);
    button->setFrame({ 100, 50, 80, 28 });
    int clicks = 0;
    button->setAction([&](Control&) { ++clicks; });
    window.contentView()->addSubview(button);
    window.orderFront();

    struct Case {
        Point point;
        bool hits;
    };
    // The fourth point is (70, 2) inside the button. The arrow's lower edge runs from (68, 0) to
    // (80, 14) and has reached 14 / 12 x 2, about 2.3, at that place, so the point lies just
    // outside the shape.
    const Case cases[] = {
        { { 120, 60 }, true }, // body
        { { 178, 64 }, true }, // tip, 2 from the right edge, 0 from the middle
        { { 175, 76 }, false }, // top-right corner: 5 from the edge, 12 from the middle
        { { 170, 52 }, false }, // bottom-right corner
        { { 181, 64 }, false }, // outside the frame
    };
    for (const auto& c : cases) {
        // Packs the point into one number for the failure message: (120, 60) appears as 120060.
        SCOPED_TRACE(c.point.x * 1000 + c.point.y);
        int before = clicks;
        window.mouseDownAt(c.point);
        EXPECT_EQ(clicks - before, c.hits ? 1 : 0);
    }
}

// Both arrow shapes have five points, with the tip at index 2 and at half the height: 28 / 2 = 14.
// For the right arrow the slanted edges begin 12 before the tip, at 68. A plain button has four
// corners, and an unknown direction gives an empty path.
TEST_F(ZULControls, OutlineFollowsTheDirection)
{
    Rect r { 0, 0, 80, 28 };
    auto right = ZULControlButton::outlinePath(r, ZULControlButton::Right);
    ASSERT_EQ(right.size(), 5u);
    EXPECT_EQ(right[2].point, (Point { 80, 14 }));
    EXPECT_EQ(right[1].point, (Point { 68, 0 }));
    EXPECT_EQ(right[0].radius, 3);
    auto left = ZULControlButton::outlinePath(r, ZULControlButton::Left);
    EXPECT_EQ(left[2].point, (Point { 0, 14 }));
    EXPECT_EQ(ZULControlButton::outlinePath(r, ZULControlButton::Plain).size(), 4u);
    EXPECT_TRUE(ZULControlButton::outlinePath(r, 7).empty());

    ZULControlButton button;
    button.setFrame({ 10, 10, 80, 28 });
    // These rectangles use the button's own coordinates, so the frame's origin of (10, 10) does
    // not appear in them. The title keeps 3 free on both sides: 80 - 3 - 3 = 74.
    EXPECT_EQ(button.titleRect(), (Rect { 3, 0, 74, 28 }));
    EXPECT_EQ(button.focusRingMaskRect(), (Rect { 0, 1, 80.5, 25 }));
    auto plain = button.bezelSteps(false);
    auto pressed = button.bezelSteps(true);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1].kind, ZULBezelStep::Kind::Stroke);
    // Pressed and unpressed buttons differ in the kind of the step at index 1, not only in its
    // colours, so the order of the steps is part of what is tested.
    EXPECT_EQ(pressed[1].kind, ZULBezelStep::Kind::FillGradient);
    EXPECT_EQ(pressed[1].locations, (std::vector<double> { 0, 0.1, 0.2, 0.3, 0.5, 1 }));
}

TEST_F(ZULControls, TitleShrinksUntilItFits)
{
    ZULMainAreaTitleTextField title;
    title.setFrame({ 0, 0, 200, 30 });
    title.setTitle("Short");
    EXPECT_EQ(title.attributedStringValue().attributesAt(0).font, Font::boldSystem(24));
    EXPECT_EQ(title.attributedStringValue().attributesAt(0).color, QBColor::norvoColor());
    // 25 characters: half the size each, so 16 points give 200 and fit, 17 do not.
    title.setTitle(std::string(25, 'W'));
    EXPECT_EQ(title.attributedStringValue().attributesAt(0).font->size, 15);
    title.setTitle(std::string(400, 'W'));
    // 400 characters at half the size each are 200 wide only at one point, so this title cannot
    // fit at any readable size. The shrinking has to end at the smallest size instead of going on.
    EXPECT_EQ(title.attributedStringValue().attributesAt(0).font->size, ZULMainAreaTitleTextField::smallestFontSize)
        << "a title that never fits stops shrinking";
    title.setTitle(std::string(25, 'W'));
    // Setting no title is not the same as setting an empty one: the previous text stays.
    title.setTitle(std::nullopt);
    EXPECT_EQ(title.title(), std::string(25, 'W'));
    EXPECT_EQ(title.alignment(), TextAlignment::Left);
}

// The first fade starts exactly 3000 milliseconds after startBlink. It needs 500 milliseconds to
// reach 0 and another 500 to return to 1. Starting with an empty text does nothing, so the text
// has to be set first.
TEST_F(ZULControls, BlinkFadesEveryThreeSecondsUntilStopped)
{
    ZULBlinkTextField field;
    field.startBlink();
    EXPECT_FALSE(field.isBlinking()) << "an empty text does not blink";
    field.setStringValue("Waiting");
    field.startBlink();
    ASSERT_TRUE(field.isBlinking());
    m_clock->advance(std::chrono::milliseconds(2999));
    EXPECT_EQ(field.alphaValue(), 1);
    m_clock->advance(std::chrono::milliseconds(1));
    EXPECT_LT(field.alphaValue(), 1);
    m_clock->advance(std::chrono::milliseconds(500));
    EXPECT_EQ(field.alphaValue(), 0);
    m_clock->advance(std::chrono::milliseconds(500));
    EXPECT_EQ(field.alphaValue(), 1);
    field.stopBlink();
    m_clock->advance(std::chrono::seconds(3));
    EXPECT_EQ(field.alphaValue(), 1);

    // Held in an optional so that the pretended system version can end in the middle of the test.
    // settingsChanged follows both the setting and the reset, so that the version in force is
    // taken up each time.
    std::optional<platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped> older;
    older.emplace(std::make_shared<platform::CompatibilityOSVersionSetting>("10.6.8"));
    QBHostSystem::settingsChanged();
    field.startBlink();
    EXPECT_FALSE(field.isBlinking()) << "no blinking before 10.7";
    older.reset();
    QBHostSystem::settingsChanged();
}

class LinkListener : public ZULLinkTextFieldDelegate {
public:
    void linkTextDidClicked(ZULLinkTextField&) override { ++clicks; }
    int clicks = 0;
};

// The field is 300 wide, but only the part its text covers acts as a link. The area runs from 10
// to 65.5, so a click at 30 counts and one at 200 does not, although both lie inside the frame.
TEST_F(ZULControls, LinkCountsClicksOnItsTextOnly)
{
    Window window({ 0, 0, 400, 100 });
    auto link = std::make_shared<ZULLinkTextField>();
    link->setFrame({ 10, 10, 300, 20 });
    link->setLinkWithTitle("Details"); // 7 characters at 13 points: 45.5 wide, +10
    // The test keeps its own shared pointer, both to read the count and to keep the listener alive
    // until the last click.
    auto listener = std::make_shared<LinkListener>();
    link->setLinkDelegate(listener);
    window.contentView()->addSubview(link);
    window.orderFront();

    EXPECT_FALSE(link->isSelectable());
    EXPECT_EQ(link->attributedStringValue().links().size(), 1u);
    EXPECT_EQ(link->trackingRect(), (Rect { 10, 10, 55.5, 20 }));
    window.mouseDownAt({ 30, 15 });
    EXPECT_EQ(listener->clicks, 1);
    window.mouseDownAt({ 200, 15 });
    EXPECT_EQ(listener->clicks, 1);
    window.mouseMovedTo({ 30, 15 });
    EXPECT_EQ(link->cursor(), Cursor::PointingHand);
    // Leaving the text must bring the arrow back. Without that, the hand would stay on parts of
    // the window that cannot be clicked.
    window.mouseMovedTo({ 350, 80 });
    EXPECT_EQ(link->cursor(), Cursor::Arrow);
}

// The limit of two seconds runs out while the window is minimised, but the sheet may not end until
// the window is back. Ending needs only 100 milliseconds then, so the time already passed counts
// and the limit does not start again.
TEST_F(ZULControls, ProgressSheetWaitsWhileTheMainWindowIsMinimised)
{
    auto main = std::make_shared<Window>(Rect { 0, 0, 600, 400 });
    main->orderFront();
    ZULAppManager::sharedManager()->setWindow(main);
    auto sheet = ZULProgressSheetController::initWithDefaultNib();
    sheet->setMessageText("Preparing...");
    // An optional is needed because the sheet ends with code 0; a plain number starting at 0 could
    // not show whether the callback had run.
    std::optional<long> ended;
    ASSERT_TRUE(sheet->showProgressSheetWithMaxTimeInterval(2, [&](long code) { ended = code; }));
    EXPECT_EQ(sheet->textField()->stringValue(), "Preparing...");
    main->miniaturize();
    m_clock->advance(std::chrono::seconds(5));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(main->attachedSheet());
    main->deminiaturize();
    m_clock->advance(std::chrono::milliseconds(100));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(main->attachedSheet());
}

// One millisecond before the end the callback has not run. At exactly two seconds it runs and the
// window is hidden, so the caller can go on in the callback without closing the splash itself.
TEST_F(ZULControls, SplashClosesAfterItsSecondsAndThenCallsBack)
{
    auto splash = ZULSplashWindowController::initWithDefaultNib();
    bool done = false;
    ASSERT_TRUE(splash->showSplashWindow(2, [&] { done = true; }));
    ASSERT_TRUE(splash->backgroundImage()->image()) << "_splash.png of the medium";
    EXPECT_TRUE(splash->window()->isVisible());
    m_clock->advance(std::chrono::milliseconds(1999));
    EXPECT_FALSE(done);
    m_clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(done);
    EXPECT_FALSE(splash->window()->isVisible());
}

TEST_F(ZULControls, MovieLoopsUntilStoppedAndIsAbsentOnOlderSystems)
{
    auto shown = std::make_shared<View>(Rect { 0, 0, 320, 240 });
    ZULMoviePlayerView movie;
    movie.setView(shown);
    ASSERT_TRUE(movie.playerView());
    movie.load((shelltest::testData / "loop-1500ms.mp4").string());
    EXPECT_TRUE(shown->isHidden());
    EXPECT_EQ(movie.playerView()->duration(), std::chrono::milliseconds(1500));
    movie.startAndShow();
    EXPECT_TRUE(movie.isStart());
    EXPECT_FALSE(shown->isHidden());
    m_clock->advance(std::chrono::milliseconds(4000));
    // 4000 milliseconds of a 1500 millisecond movie are two whole passes and 1000 milliseconds of
    // a third. passCount therefore includes the pass that is still running.
    EXPECT_EQ(movie.playerView()->passCount(), 3u);
    EXPECT_EQ(movie.playerView()->currentTime(), std::chrono::milliseconds(1000));
    movie.stopAndHide();
    EXPECT_TRUE(shown->isHidden());
    m_clock->advance(std::chrono::seconds(5));
    // Five more seconds would have begun further passes, so the unchanged count shows that the
    // loop has ended and the movie is not merely hidden.
    EXPECT_EQ(movie.playerView()->passCount(), 3u);

    std::optional<platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped> older;
    older.emplace(std::make_shared<platform::CompatibilityOSVersionSetting>("10.8.5"));
    QBHostSystem::settingsChanged();
    ZULMoviePlayerView old;
    old.setView(shown);
    // On this version setView creates no player. startAndShow must cope with that and leave the
    // movie stopped, so callers need no version check of their own.
    EXPECT_FALSE(old.playerView());
    old.startAndShow();
    EXPECT_FALSE(old.isStart());
    older.reset();
    QBHostSystem::settingsChanged();
}

// Builds small movie files in memory from nested boxes, so every size and length is known.
// Malformed input must give an empty answer, never a wrong duration.
TEST(ZULMovieFile, DurationFromTheMovieHeaderAndRefusals)
{
    // A box is a 32-bit size with the highest byte first, a type of four characters and the body.
    // The size includes the 8 bytes of this header, so a body of 4 bytes gives 12.
    auto box = [](const std::string& type, const std::string& body) {
        std::uint32_t size = static_cast<std::uint32_t>(8 + body.size());
        std::string bytes { char(size >> 24), char(size >> 16), char(size >> 8), char(size) };
        return bytes + type + body;
    };
    auto be32 = [](std::uint32_t v) { return std::string { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; };
    // After the version bytes and two times come the time scale and the duration in units of that
    // scale: 1500 / 600 = 2.5 seconds, or 2500 milliseconds.
    std::string mvhd0 = box("mvhd", std::string(4, '\0') + be32(0) + be32(0) + be32(600) + be32(1500));
    std::string file = box("ftyp", "isom") + box("moov", mvhd0);
    EXPECT_EQ(ZULMovieFile::durationOfBytes(file), std::chrono::milliseconds(2500));

    // A time scale of 0 would be the divisor of the duration, so it has to be refused before the
    // calculation.
    std::string zeroScale = box("moov", box("mvhd", std::string(4, '\0') + be32(0) + be32(0) + be32(0) + be32(9)));
    std::string overlong = file;
    // The first box now claims 127 bytes, but the whole file has 48: 12 for this box and 36 for
    // the one after it.
    overlong[3] = char(0x7F); // ftyp claims more than the file holds
    std::string noMovie = box("ftyp", "isom");
    // The fourth text claims a size of 4, less than its own header, so a reader that moved on by
    // such sizes would land inside the header. Its length is given because it starts with zero
    // bytes.
    for (const auto& bad : { zeroScale, overlong, noMovie, std::string("\0\0\0\4moov", 8), std::string() }) {
        // The sizes 36, 48, 12, 8 and 0 are all different, so the number in the message is enough
        // to identify the case.
        SCOPED_TRACE(bad.size());
        EXPECT_EQ(ZULMovieFile::durationOfBytes(bad), std::nullopt);
    }
    EXPECT_EQ(ZULMovieFile::durationOfFile("/nonexistent/movie.mp4"), std::nullopt);
}

// The cover is added after the button and so lies above it. The point (20, 20) is inside both, and
// the cover must be the one that is hit, which keeps the click from reaching the button.
TEST(KLQTMovieBlockView, SwallowsClicksOverTheMovie)
{
    View container({ 0, 0, 100, 100 });
    auto movieButton = std::make_shared<Button>(Rect { 10, 10, 50, 20 }, "Play");
    auto cover = std::make_shared<KLQTMovieBlockView>(Rect { 0, 0, 100, 100 });
    container.addSubview(movieButton);
    container.addSubview(cover);
    EXPECT_EQ(container.hitTest({ 20, 20 }), cover.get());
}

} // namespace
