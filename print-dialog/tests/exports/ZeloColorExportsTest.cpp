// The ZELO engine through the plug-in module's six exports, found by name in the opened module as an
// outside program finds them: results of the tone and colour curves, the circle conversions and the
// result codes of refused calls.
#include <calderin/UIZeloColor.h>

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The pointer types are taken from the header's declarations, so a changed signature there reaches
// these calls at compile time. A pointer that stays null marks an export that was not found.
struct Exports {
    decltype(&UICreateZeloColor) create = nullptr;
    decltype(&UIProcZeloColor) proc = nullptr;
    decltype(&UIJudgeZeloColor) judge = nullptr;
    decltype(&UIDeleteZeloColor) destroy = nullptr;
    decltype(&UIConvertCircleToColor) circleToColor = nullptr;
    decltype(&UIConvertColorToCircle) colorToCircle = nullptr;
};

// F is deduced from the field passed in, which gives the cast its type. ASSERT_NE needs a function
// returning void and leaves only this one, so after a missing name the caller goes on to look up
// the others.
template <class F> void find(void* module, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(module, name));
    ASSERT_NE(function, nullptr) << name << " is not exported";
}

// The module stays open for the whole run, as a host keeps a plug-in it loaded.
const Exports& exports()
{
    // The lambda runs once, on the first call, and later calls return the same table. It returns a
    // value, so it can use EXPECT but not ASSERT; if the module does not open, the table comes
    // back with null pointers.
    static Exports found = [] {
        Exports e;
        // RTLD_NOW resolves the module's function references at once, so an unresolved one fails
        // here and not in a later call. RTLD_LOCAL keeps its symbols out of the lookup for other
        // libraries, which is why the exports are fetched through this handle.
        void* module = dlopen(CALDERIN_MODULE, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(module, nullptr) << dlerror();
        if (!module)
            return e;
        find(module, "UICreateZeloColor", e.create);
        find(module, "UIProcZeloColor", e.proc);
        find(module, "UIJudgeZeloColor", e.judge);
        find(module, "UIDeleteZeloColor", e.destroy);
        find(module, "UIConvertCircleToColor", e.circleToColor);
        find(module, "UIConvertColorToCircle", e.colorToCircle);
        return e;
    }();
    return found;
}

// Mode 3 with a gamma of 180 and everything else zeroed by the empty braces. Tests change one
// field from here, so a different result can be put down to that field.
ZeloColorInfo neutralZelo(int64_t x = 0, int64_t y = 0)
{
    ZeloColorInfo info {};
    info.mode = 3;
    info.circle_x = x;
    info.circle_y = y;
    info.gamma = 180;
    return info;
}

// The counterpart for modes 0 to 2, with the circle at its centre.
ZeloColorInfo neutralColour(int64_t mode)
{
    ZeloColorInfo info {};
    info.mode = mode;
    info.gamma = 180;
    return info;
}

// Rows are packed without padding at four bytes a pixel: 3 by 2 pixels give 12 bytes a row and 24
// in all. Cases that change the width, height or bit count afterwards keep this row length unless
// they set it too.
ZeloColorStrBitmapInfo xrgb(int64_t width, int64_t height)
{
    ZeloColorStrBitmapInfo info {};
    info.sbiWidth = width;
    info.sbiHeight = height;
    info.sbiBitCount = 32;
    info.sbiFormat = kZeloFormatXRGB;
    info.sbiBytePerLine = width * 4;
    return info;
}

using RGB = std::array<int, 3>;

// One x R G B pixel through one processing call; the x byte must come back untouched.
RGB processPixel(const ZeloColorInfo& parameters, RGB source, int32_t* status = nullptr)
{
    const auto& e = exports();
    // The padding byte differs between input (0x5a) and output (0xee), so the check below notices
    // a copied byte as well as an overwritten one.
    std::vector<uint8_t> in { 0x5a, uint8_t(source[0]), uint8_t(source[1]), uint8_t(source[2]) };
    std::vector<uint8_t> out(4, 0xee);
    auto info = xrgb(1, 1);
    UIHdlZeloColor* handle = nullptr;
    EXPECT_EQ(e.create(&info, in.data(), &handle), 0);
    int32_t result = e.proc(handle, &parameters, &info, out.data());
    if (status)
        *status = result;
    else
        EXPECT_EQ(result, 0);
    EXPECT_EQ(out[0], 0xee) << "the padding byte is never written";
    e.destroy(handle);
    return { out[1], out[2], out[3] };
}

TEST(ZeloColorExports, CurvesGiveTheirLevels)
{
    struct Case {
        const char* name;
        ZeloColorInfo parameters;
        RGB source;
        RGB expected;
    };
    // Takes the settings by value and returns the edited copy, so every table row starts from a
    // fresh baseline.
    auto with = [](ZeloColorInfo info, auto change) {
        change(info);
        return info;
    };
    // The saturation rows measure from the lowest channel. At 25, { 100, 150, 200 } gains a
    // quarter of each distance: 150 + 12.5 gives 163 and 200 + 25 gives 225. When blue is lowest
    // the share is a fifth, so 200 becomes 220 and 150 becomes 160. At -25 the same share is taken
    // away: 137.5 gives 138 and 200 gives 175. In mode 0 the circle point (75, 0) stands for the
    // offsets 22, -22, 0, hence 122, 78, 100.
    const Case cases[] = {
        { "tone point (75, 0) is reddish", neutralZelo(75, 0), { 128, 128, 128 }, { 161, 116, 129 } },
        { "tone point (0, 75) is yellowish", neutralZelo(0, 75), { 128, 128, 128 }, { 138, 127, 94 } },
        { "gamma 240 darkens mid-tones", with(neutralZelo(), [](auto& i) { i.gamma = 240; }), { 128, 128, 128 },
            { 102, 102, 102 } },
        { "lightest maximum density lifts black", with(neutralZelo(), [](auto& i) { i.color.stZelo.max_od = -50; }),
            { 0, 0, 0 }, { 184, 184, 184 } },
        { "highlight point limits white",
            with(neutralZelo(), [](auto& i) { i.color.stZelo.highlight_point = 1; }), { 255, 255, 255 },
            { 245, 245, 245 } },
        { "white stays white in mode 1 whatever the offsets",
            with(neutralColour(1),
                [](auto& i) {
                    i.color.stColor.Red = 20;
                    // The negative offset is the telling one: clamping alone would keep red at
                    // 255, but blue would fall to 235 if white were not left alone.
                    i.color.stColor.Blue = -20;
                    i.color.stColor.saturation = 10;
                }),
            { 255, 255, 255 }, { 255, 255, 255 } },
        { "white stays white in mode 0 whatever the circle", with(neutralColour(0), [](auto& i) { i.circle_x = 75; }),
            { 255, 255, 255 }, { 255, 255, 255 } },
        { "mode 0 adds the circle's offsets", with(neutralColour(0), [](auto& i) { i.circle_x = 75; }),
            { 100, 100, 100 }, { 122, 78, 100 } },
        { "saturation moves green and blue away from the lowest red",
            with(neutralColour(1), [](auto& i) { i.color.stColor.saturation = 25; }), { 100, 150, 200 },
            { 100, 163, 225 } },
        { "saturation moves red and blue away from the lowest green",
            with(neutralColour(1), [](auto& i) { i.color.stColor.saturation = 25; }), { 200, 100, 150 },
            { 225, 100, 163 } },
        { "saturation from the lowest blue is four fifths as strong",
            with(neutralColour(1), [](auto& i) { i.color.stColor.saturation = 25; }), { 200, 150, 100 },
            { 220, 160, 100 } },
        { "negative saturation moves towards the lowest",
            with(neutralColour(1), [](auto& i) { i.color.stColor.saturation = -25; }), { 100, 150, 200 },
            { 100, 138, 175 } },
        { "mode 1 offsets are clamped", with(neutralColour(1), [](auto& i) { i.color.stColor.Red = 25; }),
            { 240, 10, 10 }, { 255, 10, 10 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(processPixel(c.parameters, c.source), c.expected);
    }
}

TEST(ZeloColorExports, NeutralSettingsReproduceGreyAndModeOneTruncatesWhereModeTwoRounds)
{
    // Steps of 17 reach both ends exactly, since 15 times 17 is 255, and give 16 levels.
    for (int level = 0; level < 256; level += 17) {
        SCOPED_TRACE(level);
        auto zelo = processPixel(neutralZelo(), { level, level, level });
        for (int channel : zelo)
            EXPECT_NEAR(channel, level, 1);
        auto gamma = neutralColour(2);
        gamma.gamma = 220;
        // The second set differs from the first in its mode alone, so the curve behind both
        // results is the same apart from how it ends in whole levels.
        auto slide = gamma;
        slide.mode = 1;
        auto rounded = processPixel(gamma, { level, level, level });
        auto truncated = processPixel(slide, { level, level, level });
        // Truncation gives the rounded level or one less: 101.3 becomes 101 both ways, while 101.6
        // becomes 101 truncated and 102 rounded.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(truncated[i] == rounded[i] || truncated[i] + 1 == rounded[i]) << truncated[i] << " " << rounded[i];
    }
}

TEST(ZeloColorExports, CircleConversions)
{
    const auto& e = exports();
    struct ToColour {
        int64_t x, y;
        std::array<int64_t, 3> expected;
    };
    for (auto c : { ToColour { 75, 0, { 22, -22, 0 } }, ToColour { 0, 75, { 13, 12, -25 } },
             ToColour { 0, 0, { 0, 0, 0 } }, ToColour { 0, -75, { -13, -12, 25 } } }) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::array<int64_t, 3> rgb {};
        EXPECT_EQ(e.circleToColor(c.x, c.y, &rgb[0], &rgb[1], &rgb[2]), 0);
        EXPECT_EQ(rgb, c.expected);
        // Offsets of a circle point cancel out, as 13 + 12 - 25 does, so the conversion shifts
        // colour without adding to the sum of the channels.
        EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    }
    struct ToCircle {
        std::array<int64_t, 3> rgb;
        int64_t x, y;
        int32_t result;
    };
    // The way back is not a strict inverse. The offsets 13, 12, -25 came from (0, 75) above but
    // lead to (1, 74), still with result 0. The offsets 25, 25, 25 do not add up to zero, so no
    // point can stand for them; the answer is -1, yet a point is written.
    for (auto c : { ToCircle { { 22, -22, 0 }, 75, 0, 0 }, ToCircle { { 25, 25, 25 }, 0, -75, -1 },
             ToCircle { { 13, 12, -25 }, 1, 74, 0 } }) {
        SCOPED_TRACE(testing::Message() << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2]);
        // 99 lies outside the circle's range, so a coordinate that was not written would show.
        int64_t x = 99, y = 99;
        EXPECT_EQ(e.colorToCircle(c.rgb[0], c.rgb[1], c.rgb[2], &x, &y), c.result);
        EXPECT_EQ(x, c.x) << "the point is written even when it does not reproduce the offsets";
        EXPECT_EQ(y, c.y);
    }
    int failures = 0;
    for (int64_t x = -75; x <= 75; ++x)
        for (int64_t y = -75; y <= 75; ++y) {
            // Only whole points within radius 75 count: (53, 53) is in with 5618 against 5625, and
            // (54, 53) is out with 5725.
            if (x * x + y * y > 75 * 75)
                continue;
            int64_t r = 0, g = 0, b = 0, backX = 0, backY = 0;
            e.circleToColor(x, y, &r, &g, &b);
            // A point has to come back with result 0 and inside the circle, not as itself, because
            // neighbouring points can share their rounded offsets. Failures are counted so that a
            // broken conversion gives one message and not thousands.
            if (e.colorToCircle(r, g, b, &backX, &backY) != 0 || backX * backX + backY * backY > 75 * 75)
                ++failures;
        }
    EXPECT_EQ(failures, 0) << "every point of the circle has offsets that lead back into it";
    int64_t a = 0, b = 0, d = 0;
    // Coordinates end at 75 and offsets at 25, so 76 and 26 are the first values refused with 81.
    // The two calls after them use valid numbers, which leaves the null pointer as the only reason
    // for 13.
    EXPECT_EQ(e.circleToColor(76, 0, &a, &b, &d), 81);
    EXPECT_EQ(e.colorToCircle(26, 0, 0, &a, &b), 81);
    EXPECT_EQ(e.circleToColor(0, 0, nullptr, &b, &d), 13);
    EXPECT_EQ(e.colorToCircle(0, 0, 0, &a, nullptr), 13);
}

TEST(ZeloColorExports, RefusedCallsAnswerTheirCodeAndWriteNothing)
{
    const auto& e = exports();
    struct Case {
        const char* name;
        ZeloColorInfo parameters;
        ZeloColorStrBitmapInfo descriptor;
        int32_t expected;
    };
    // Both parameters are generic because this table edits parameter sets as well as bitmap
    // descriptors.
    auto with = [](auto info, auto change) {
        change(info);
        return info;
    };
    const auto good = xrgb(2, 2);
    // Three refusals are told apart: 80 for a mode or choice that does not exist, 81 for a number
    // out of its range, and 6 for a descriptor that does not match the one given at creation. The
    // row with brightness 26 and mode 9 breaks two rules, and its 81 fixes the order of the
    // checks. Gamma 160 is accepted in mode 3 but not in mode 1, and saturation is checked in mode
    // 0 as well.
    const Case cases[] = {
        { "gamma 160 in mode 3", with(neutralZelo(), [](auto& i) { i.gamma = 160; }), good, 0 },
        { "bit 19 of the format is ignored", neutralZelo(), with(good, [](auto& d) { d.sbiFormat |= 0x80000; }), 0 },
        { "gamma 160 in mode 1", with(neutralColour(1), [](auto& i) { i.gamma = 160; }), good, 81 },
        { "mode -1", with(neutralZelo(), [](auto& i) { i.mode = -1; }), good, 80 },
        { "mode 4", with(neutralZelo(), [](auto& i) { i.mode = 4; }), good, 80 },
        { "max_od 1", with(neutralZelo(), [](auto& i) { i.color.stZelo.max_od = 1; }), good, 80 },
        { "highlight point 2", with(neutralZelo(), [](auto& i) { i.color.stZelo.highlight_point = 2; }), good, 80 },
        { "circle x 76", with(neutralZelo(), [](auto& i) { i.circle_x = 76; }), good, 81 },
        { "brightness before mode", with(neutralZelo(), [](auto& i) { i.brightness = 26; i.mode = 9; }), good, 81 },
        { "shadow tonality 26", with(neutralZelo(), [](auto& i) { i.color.stZelo.shadow_tonality = 26; }), good, 81 },
        { "saturation -26 in mode 0", with(neutralColour(0), [](auto& i) { i.color.stColor.saturation = -26; }), good,
            81 },
        { "descriptor of other width", neutralZelo(), with(good, [](auto& d) { d.sbiWidth = 1; }), 6 },
        { "descriptor of other row length", neutralZelo(), with(good, [](auto& d) { d.sbiBytePerLine = 12; }), 6 },
        { "24 bits in format 4", neutralZelo(), with(good, [](auto& d) { d.sbiBitCount = 24; }), 6 },
        { "unknown format", neutralZelo(), with(good, [](auto& d) { d.sbiFormat = 3; }), 6 },
    };
    std::vector<uint8_t> source(16, 128);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIHdlZeloColor* handle = nullptr;
        // Each case gets a new handle, so its remembered set is still the initial one when the
        // refused call is made.
        ASSERT_EQ(e.create(&good, source.data(), &handle), 0);
        std::vector<uint8_t> out(16, 7);
        EXPECT_EQ(e.proc(handle, &c.parameters, &c.descriptor, out.data()), c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(out, std::vector<uint8_t>(16, 7));
            // Starting from -1 shows that the judgement really writes its answer. A new handle
            // compares equal to an all-zero set, whereas every refused set here has a gamma other
            // than zero; had the refused call stored it, the answer would be 1.
            int64_t changed = -1;
            ZeloColorInfo zero {};
            EXPECT_EQ(e.judge(handle, &zero, &changed), 0);
            EXPECT_EQ(changed, 0) << "a refused call leaves the remembered set as it was";
        }
        e.destroy(handle);
    }
    ZeloColorInfo info = neutralZelo();
    // A single byte stands in for a 16-byte picture, so these calls must be refused before any
    // pixel is read or written.
    uint8_t byte = 0;
    int64_t flag = 0;
    UIHdlZeloColor* handle = nullptr;
    EXPECT_EQ(e.proc(nullptr, &info, &good, &byte), 12);
    EXPECT_EQ(e.judge(nullptr, &info, &flag), 12);
    EXPECT_EQ(e.create(nullptr, &byte, &handle), 13);
    EXPECT_EQ(e.create(&good, nullptr, &handle), 13);
    EXPECT_EQ(e.create(&good, &byte, nullptr), 13);
    EXPECT_EQ(e.destroy(nullptr), 0);
}

TEST(ZeloColorExports, CreationRefusesInconsistentDescriptors)
{
    const auto& e = exports();
    auto with = [](ZeloColorStrBitmapInfo info, auto change) {
        change(info);
        return info;
    };
    struct Case {
        const char* name;
        ZeloColorStrBitmapInfo descriptor;
        int32_t expected;
    };
    // The row length is checked against the pixels: three of them need 12 bytes at 32 bits, so 11
    // is refused, and 9 at 24 bits, which is accepted. The last two rows guard the
    // multiplications: half of INT64_MAX pixels overflows when turned into bytes, and a quarter of
    // INT64_MAX rows overflows at 12 bytes each.
    const Case cases[] = {
        { "format 0x80004 with 32 bits", with(xrgb(3, 2), [](auto& d) { d.sbiFormat = 0x80004; }), 0 },
        { "format 1 with 24 bits", with(xrgb(3, 2), [](auto& d) { d.sbiFormat = 1; d.sbiBitCount = 24; d.sbiBytePerLine = 9; }), 0 },
        { "format 4 with 24 bits", with(xrgb(3, 2), [](auto& d) { d.sbiBitCount = 24; }), 4 },
        { "format 32", with(xrgb(3, 2), [](auto& d) { d.sbiFormat = 32; }), 4 },
        { "no rows", with(xrgb(3, 2), [](auto& d) { d.sbiHeight = 0; }), 4 },
        { "negative width", with(xrgb(3, 2), [](auto& d) { d.sbiWidth = -3; }), 4 },
        { "rows shorter than their pixels", with(xrgb(3, 2), [](auto& d) { d.sbiBytePerLine = 11; }), 4 },
        { "pixels per row overflow", with(xrgb(3, 2), [](auto& d) { d.sbiWidth = INT64_MAX / 2; }), 4 },
        { "buffer size overflows", with(xrgb(3, 2), [](auto& d) { d.sbiHeight = INT64_MAX / 4; }), 4 },
    };
    // Large enough for the biggest accepted case, two rows of 12 bytes.
    uint8_t source[24] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIHdlZeloColor* handle = nullptr;
        EXPECT_EQ(e.create(&c.descriptor, source, &handle), c.expected);
        // A refused creation has to leave the handle null. The delete call after it therefore runs
        // with null in those cases, which is answered with 0.
        EXPECT_EQ(handle != nullptr, c.expected == 0);
        e.destroy(handle);
    }
}

TEST(ZeloColorExports, JudgementComparesFieldsZeroToTenWithTheLastProcessedSet)
{
    const auto& e = exports();
    auto info = xrgb(1, 1);
    uint8_t source[4] = { 0, 9, 9, 9 }, out[4] = {};
    UIHdlZeloColor* handle = nullptr;
    ASSERT_EQ(e.create(&info, source, &handle), 0);
    auto parameters = neutralZelo(30, -20);
    int64_t changed = 0;
    EXPECT_EQ(e.judge(handle, &parameters, &changed), 0);
    // Nothing has been processed yet, so the set is judged against the new handle's initial one
    // and counts as changed.
    EXPECT_EQ(changed, 1);
    // Processing is what makes this set the remembered one, so the same question is answered with
    // 0 straight after it.
    ASSERT_EQ(e.proc(handle, &parameters, &info, out), 0);
    EXPECT_EQ(e.judge(handle, &parameters, &changed), 0);
    EXPECT_EQ(changed, 0);
    auto toning = parameters;
    toning.color.stZelo.color_toning = 5;
    EXPECT_EQ(e.judge(handle, &toning, &changed), 0);
    EXPECT_EQ(changed, 0) << "field 11 is carried, not compared";
    // Starts again from the processed set, not from the toning copy, so the highlight point is the
    // only difference judged.
    auto point = parameters;
    point.color.stZelo.highlight_point = 1;
    EXPECT_EQ(e.judge(handle, &point, &changed), 0);
    EXPECT_EQ(changed, 1);
    e.destroy(handle);
}

// The plug-in's own sample picture, read from its bundle beside the module.
std::vector<uint8_t> readSample(const char* name)
{
    // Goes up two levels from the module file: for a module at P/bin/module the picture is sought
    // under P/Resources/UIPluginResources.
    auto path = std::filesystem::path(CALDERIN_MODULE).parent_path().parent_path() / "Resources" / "UIPluginResources" / name;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector and no error here, so a missing picture
    // comes to light at the caller's decoding check.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(ZeloColorExports, TheSampleGreyRampTurnsReddishUnderTheTonePoint)
{
    const auto& e = exports();
    auto bytes = readSample("ZELOPreviewImage.png");
    auto decoded = platform::graphics::Image::decodePNG(platform::graphics::DataProvider::withCopy(bytes));
    ASSERT_TRUE(decoded.hasValue());
    auto rgba = (*decoded)->toPremultipliedRGBA();
    const int64_t width = (*decoded)->width(), height = (*decoded)->height();
    auto info = xrgb(width, height);
    std::vector<uint8_t> source(std::size_t(width * height * 4)), preview(source.size());
    for (std::size_t i = 0; i < std::size_t(width * height); ++i) {
        source[4 * i] = 0xff;
        // Moves each colour one place to the right, because the decoded pixel is R G B A and the
        // engine's is x R G B. The alpha value is dropped.
        for (int c = 0; c < 3; ++c)
            source[4 * i + 1 + c] = rgba[4 * i + c];
    }
    UIHdlZeloColor* handle = nullptr;
    ASSERT_EQ(e.create(&info, source.data(), &handle), 0);
    auto parameters = neutralZelo(75, 0);
    int64_t changed = 0;
    ASSERT_EQ(e.judge(handle, &parameters, &changed), 0);
    ASSERT_EQ(changed, 1);
    ASSERT_EQ(e.proc(handle, &parameters, &info, preview.data()), 0);
    // Finds a pixel through the row length given to the engine and skips its first byte, so the
    // result lines up with the RGB values the curve test uses.
    auto at = [&](int64_t x, int64_t y) {
        const uint8_t* p = preview.data() + y * info.sbiBytePerLine + x * 4;
        return RGB { p[1], p[2], p[3] };
    };
    // The same levels as the curve test gives for grey 128 under the tone point (75, 0), so the
    // whole-picture path must agree with the single-pixel one.
    EXPECT_EQ(at(10, 20), (RGB { 161, 116, 129 })) << "the grey patch";
    EXPECT_EQ(at(33, 8), (RGB { 161, 116, 129 })) << "the ramp's middle step";
    // Samples the top row every four pixels and compares green, the middle entry of RGB. Equal
    // neighbours are allowed; only a fall fails.
    for (int64_t x = 0; x + 4 < width; x += 4)
        EXPECT_LE(at(x, 0)[1], at(x + 4, 0)[1]) << "the ramp keeps rising";
    // Black and white keep their levels under the tone point, so the tint is confined to the greys
    // between them.
    EXPECT_EQ(at(0, 0), (RGB { 0, 0, 0 }));
    EXPECT_EQ(at(40, 20), (RGB { 255, 255, 255 }));
    e.destroy(handle);
}

} // namespace
