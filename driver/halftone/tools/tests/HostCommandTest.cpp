// The host command end to end: a resource folder from the resource command, a JSON job and a
// PPM photo in; ink planes, a preview and a summary whose counts match the planes out. Also the
// image readers' refusals.
#include <halftone/tools/ImageFile.h>

#include <platform/core/File.h>
#include <platform/core/Json.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace stipplex::tools;

namespace {

// Runs the built resource and host programs through the shell and judges them by exit status and
// by the files they leave. The first test takes one photo through four jobs that vary method, ink
// count and dot mode. The second feeds bad jobs to the host, then bad image bytes straight to the
// readers. Scratch names carry the process id, so parallel runs don't collide.
std::filesystem::path scratch(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("stipplex-host-" + std::to_string(::getpid()) + "-" + name);
}

// A small photo-like picture: a grey ramp, a colour ramp and rings.
std::string photoPpm(int w, int h)
{
    // The comment line in the header makes the reader skip it before it finds the size.
    std::string out = "P6\n# photo\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - w / 2.0, y - h / 2.0);
            // Both sizes must be above 1, because the ramps divide by w - 1 and h - 1. At width
            // 64, x = 0 gives 0 and x = 63 gives 255. In the top quarter all three channels are
            // equal, which the preview check relies on.
            int r = 255 * x / (w - 1), g = y < h / 4 ? r : static_cast<int>(127 + 127 * std::sin(d / 6)),
                b = y < h / 4 ? r : 255 * y / (h - 1);
            out += static_cast<char>(r);
            out += static_cast<char>(g);
            out += static_cast<char>(b);
        }
    }
    return out;
}

} // namespace

TEST(HostCommand, TurnsAPhotoIntoFourAndSixInkPlanesWithAPreview)
{
    const auto resources = scratch("resources");
    ASSERT_EQ(std::system((std::string(STIPPLEX_RESGEN) + " dump " + resources.string() + " --colour-path --demo").c_str()), 0);
    const auto photo = scratch("photo.ppm");
    ASSERT_TRUE(platform::File::writeAtomically(photo, photoPpm(64, 48)));
    struct Case {
        const char* job;
        int inks;
        // Two-bit planes are expected as PGM, and one-bit planes as PBM, which holds one bit per
        // pixel.
        const char* extension;
    } cases[] = {
        {R"({"method": "dither", "inks": 4, "dotMode": 2})", 4, ".pgm"},
        {R"({"method": "ed", "inks": 6, "dotMode": 2})", 6, ".pgm"},
        {R"({"method": "ed", "inks": 4, "dotMode": 1})", 4, ".pbm"},
        {R"({"method": "dither", "inks": 6, "dotMode": 1, "brightness": 10})", 6, ".pbm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const auto jobFile = scratch("job.json"), out = scratch("out");
        // Clears leftovers, so the existence checks below can't be met by an older run's planes.
        std::filesystem::remove_all(out);
        ASSERT_TRUE(platform::File::writeAtomically(jobFile, c.job));
        const std::string command = std::string(STIPPLEX_HOST) + " " + resources.string() + " " + jobFile.string() + " "
            + photo.string() + " " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto summary = platform::Json::readFile(out / "summary.json");
        ASSERT_TRUE(summary);
        EXPECT_TRUE(summary->get("pagesRepeat").asBoolean());
        const platform::Value inks = summary->get("inks");
        // Stops here on a wrong count, before the loop indexes the array.
        ASSERT_EQ(inks.asArray().size(), size_t(c.inks));
        for (size_t k = 0; k < size_t(c.inks); ++k) {
            const std::string plane = inks.at(k).get("plane").asString();
            EXPECT_EQ(std::filesystem::path(plane).extension(), c.extension);
            EXPECT_TRUE(std::filesystem::exists(out / plane)) << plane;
        }
        auto preview = readImage(out / "preview.png");
        ASSERT_TRUE(preview) << preview.error().describe();
        EXPECT_EQ(preview->width, 64);
        EXPECT_EQ(preview->height, 48);
        EXPECT_EQ(preview->channels, 3);
        // The top rows are a grey ramp: dark at the left, white at the right.
        auto lightness = [&](int x, int y) {
            // Pixels are three bytes in rows of 64, so (63, 11) starts at 3 * (11 * 64 + 63) =
            // 2301.
            const uint8_t* p = preview->pixels.data() + 3 * (size_t(y) * 64 + size_t(x));
            return p[0] + p[1] + p[2];
        };
        // Sums 12 rows by 8 columns at each edge, because a single halftoned pixel says little
        // about tone. The photo's grey runs from 0 to 28 in the left patch and from 226 to 255 in
        // the right.
        int left = 0, right = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 8; ++x) {
                left += lightness(x, y);
                right += lightness(63 - x, y);
            }
        // The strict comparison also fails an all-black preview, where both sums are zero, and a
        // uniform one of any other tone.
        EXPECT_LT(left * 3, right);
        std::filesystem::remove_all(out);
        std::filesystem::remove(jobFile);
    }
    std::filesystem::remove_all(resources);
    std::filesystem::remove(photo);
}

TEST(HostCommand, RefusesBadJobsAndImages)
{
    const auto resources = scratch("resources-bad");
    ASSERT_EQ(std::system((std::string(STIPPLEX_RESGEN) + " dump " + resources.string() + " --colour-path").c_str()), 0);
    const auto photo = scratch("photo-bad.ppm"), jobFile = scratch("job-bad.json"), out = scratch("out-bad");
    ASSERT_TRUE(platform::File::writeAtomically(photo, photoPpm(16, 8)));
    // Each job has one thing wrong: an unknown method, an ink count other than four or six, a
    // brightness of 80, or an array where an object belongs. Resources and photo are good, so the
    // job is what must cause the refusal.
    for (const char* job : {R"({"method": "spray"})", R"({"inks": 5})", R"({"brightness": 80})", "[1]"}) {
        SCOPED_TRACE(job);
        ASSERT_TRUE(platform::File::writeAtomically(jobFile, job));
        const std::string command = std::string(STIPPLEX_HOST) + " " + resources.string() + " " + jobFile.string()
            + " " + photo.string() + " " + out.string() + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0);
    }
    std::filesystem::remove_all(resources);
    std::filesystem::remove(photo);
    std::filesystem::remove(jobFile);

    struct Case {
        const char* name;
        // A std::string with an explicit length keeps the zero bytes of the PNG case, which is cut
        // after the 8-byte signature, the chunk length and the chunk type. The 16-bit case has its
        // full 2 * 2 * 3 * 2 = 24 raster bytes, so only its maximum can be refused. The truncated
        // raster has 10 of the 48 bytes it needs.
        std::string bytes;
    } images[] = {
        {"not an image", "hello"},
        {"16-bit maximum", "P6\n2 2\n65535\n" + std::string(24, 'x')},
        {"truncated raster", "P6\n4 4\n255\n" + std::string(10, 'x')},
        {"huge size", "P5\n999999999 999999999\n255\n"},
        {"truncated PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const Case& c : images) {
        SCOPED_TRACE(c.name);
        const auto file = scratch("image.bin");
        ASSERT_TRUE(platform::File::writeAtomically(file, c.bytes));
        EXPECT_FALSE(readImage(file));
        std::filesystem::remove(file);
    }
    // The counterpart to the refusals: a well-formed 2 x 1 grey image must parse, with the raster
    // starting right after the single newline that follows the maximum.
    auto grey = parsePnm({'P', '5', '\n', '2', ' ', '1', '\n', '2', '5', '5', '\n', 7, 9});
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->channels, 1);
    EXPECT_EQ(grey->pixels, (std::vector<uint8_t>{7, 9}));
}
