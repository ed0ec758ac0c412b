// The output colour space: device RGB, the hand-off space of the job's options, the printer profile the
// received PDF embeds as output intent, and the target printer profile in emulation mode.
#include <driver/filter/raster/CPTEColorSpace.h>

#include <driver/utility/UEnv.h>

#include <platform/core/SystemRoot.h>
#include <platform/graphics/ColorProfile.h>

#include "TestJob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace raster_test;
namespace fs = std::filesystem;
using platform::graphics::ColorProfile;
using platform::graphics::ColorSpace;

namespace {

// A one-page PDF written object by object; `intents` is the catalog's OutputIntents entry (empty for
// none) and may refer to object 5, a stream holding `profile`.
std::vector<std::uint8_t> pdfWithIntents(const std::string& intents, const std::vector<std::uint8_t>& profile)
{
    // Held as a string with its length, so zero bytes inside the profile survive the concatenation
    // below.
    std::string stream(profile.begin(), profile.end());
    // An object's number is its position in this list plus one, and the references in the text
    // rely on that order. Thus "[4 0 R]" names the output intent dictionary, while "[5 0 R]" puts
    // the profile stream where a dictionary belongs. Both objects are written even when the
    // catalog has no intents.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + (intents.empty() ? "" : "/OutputIntents " + intents + " ") + ">>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 10] >>",
        "<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Printer) /DestOutputProfile 5 0 R >>",
        "<< /N 3 /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the table has to point at the first byte of
        // "1 0 obj" and its followers. The first offset is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = pdf.size();
    // The count includes entry 0, the head of the free list, so five objects give "0 6".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // A cross-reference entry has a fixed length of 20 bytes: ten digits, a space, five
        // digits, a space, the letter, a space and the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::vector<std::uint8_t>(pdf.begin(), pdf.end());
}

std::vector<std::uint8_t> srgbBytes() { return ColorProfile::sRGB()->data(); }

// Serves both as the result of chooseSpace and as the expected value in the case table. Name and
// description stay empty when no space was chosen.
struct Outcome {
    DriverStatus status;
    std::string name;        // the chosen space's name
    std::string description; // its profile's description, "" without a profile
};

// Initialises the output colour space of a job whose received PDF is `pdf`.
Outcome chooseSpace(std::vector<std::uint8_t> pdf, platform::Value settings, const std::string& options,
    const std::string& queue = "Model_7")
{
    // The size of 20 x 10 is that of the MediaBox written by pdfWithIntents.
    Job job(std::move(pdf), std::move(settings), 20, 10, options, 8, queue);
    EXPECT_EQ(job.status(), kDriverNoErr);
    CPTEColorSpace space;
    space.OnInitialize(job.data());
    Outcome outcome{space.InitializeColorSpace(job.document()), "", ""};
    // The strings are copied out here because the space object ends with this function.
    if (ColorSpace* chosen = space) {
        outcome.name = chosen->name();
        outcome.description = chosen->profile() ? chosen->profile()->description() : "";
    }
    return outcome;
}

// A scratch folder that lives as long as the object, so it also goes when an ASSERT leaves the
// test early. The name depends on the process id alone: two objects alive at once would share one
// folder, and the first to end would delete it for both.
class TempFolder {
public:
    TempFolder() : m_path(fs::temp_directory_path() / ("raster-space-" + std::to_string(::getpid()))) { fs::create_directories(m_path); }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(m_path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (m_path / name).string();
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

// Fixes the order of choice: a usable embedded profile comes before the option, the option before
// plain device RGB. The option's value is compared with its letter case, so "adobergb" ends at
// GenericRGB like an unknown name. A malformed embedded profile is an error and does not fall back
// to another space.
TEST(CPTEColorSpaceTest, ChoiceOfTheOutputSpace)
{
    const std::string srgbName = ColorProfile::sRGB()->description();
    // Far shorter than the 128-byte header of an ICC profile, so it cannot be read as one.
    const std::vector<std::uint8_t> broken = {1, 2, 3, 4};
    struct Case {
        const char* what;
        std::string options;
        std::string intents;
        std::vector<std::uint8_t> profile;
        Outcome expected;
    };
    const Case cases[] = {
        {"nothing asked", "", "", {}, {kDriverNoErr, "DeviceRGB", ""}},
        {"hand-off sRGB", "APCustomColorMatchingProfile=sRGB", "", {}, {kDriverNoErr, "sRGB", srgbName}},
        {"other letter case", "APCustomColorMatchingProfile=adobergb", "", {}, {kDriverNoErr, "GenericRGB", ""}},
        {"other name", "APCustomColorMatchingProfile=Custom", "", {}, {kDriverNoErr, "GenericRGB", ""}},
        {"embedded wins", "APCustomColorMatchingProfile=AdobeRGB", "[4 0 R]", srgbBytes(), {kDriverNoErr, "ICCBased", srgbName}},
        {"intent not a dictionary", "APCustomColorMatchingProfile=sRGB", "[5 0 R]", srgbBytes(), {kDriverNoErr, "sRGB", srgbName}},
        {"empty intents", "", "[]", {}, {kDriverNoErr, "DeviceRGB", ""}},
        {"malformed profile", "", "[4 0 R]", broken, {kDriverParamErr, "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = chooseSpace(pdfWithIntents(c.intents, c.profile), baseSettings(20, 10), c.options);
        EXPECT_EQ(outcome.status, c.expected.status);
        // A failed choice promises no space, so there is nothing further to compare.
        if (c.expected.status != kDriverNoErr)
            continue;
        EXPECT_EQ(outcome.name, c.expected.name);
        EXPECT_EQ(outcome.description, c.expected.description);
    }
}

// Leaves the exact name open and rules out those of the other outcomes. The status is asserted
// first because the empty name of a failed choice would pass all three comparisons.
TEST(CPTEColorSpaceTest, AdobeRGBHandOffIsAnRGBProfile)
{
    Outcome outcome = chooseSpace(pdfWithIntents("", {}), baseSettings(20, 10), "APCustomColorMatchingProfile=AdobeRGB");
    ASSERT_EQ(outcome.status, kDriverNoErr);
    EXPECT_NE(outcome.name, "DeviceRGB");
    EXPECT_NE(outcome.name, "GenericRGB");
    EXPECT_NE(outcome.name, "sRGB");
}

// Under emulation the space comes from the file named in the settings. A missing setting or file
// is an error, with no fall-back to the embedded profile or to device RGB.
TEST(CPTEColorSpaceTest, EmulationTakesTheTargetPrinterProfile)
{
    TempFolder folder;
    const std::string target = folder.write("target.icc", srgbBytes());
    struct Case {
        const char* what;
        std::string path;
        DriverStatus status;
    };
    const Case cases[] = {
        {"target profile", target, kDriverNoErr},
        {"no setting", "", kDriverParamErr},
        {"missing file", (folder.path() / "none.icc").string(), kDriverParamErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Value settings = baseSettings(20, 10);
        settings.set("ColorEmulation", 1);
        // An empty path stands for a key that is not set at all.
        if (!c.path.empty())
            settings.set("TargetPrinterDestProfilePath", c.path);
        // The embedded profile is broken: emulation must not read it.
        Outcome outcome = chooseSpace(pdfWithIntents("[4 0 R]", {9, 9, 9}), settings, "");
        EXPECT_EQ(outcome.status, c.status);
        if (c.status == kDriverNoErr) {
            EXPECT_EQ(outcome.name, "ICCBased");
            EXPECT_EQ(outcome.description, ColorProfile::sRGB()->description());
        }
    }
}

// Runs jobs with the system version set to 10.5.8 and the system root moved to a scratch folder,
// then checks the results, the file outside the cache and that the cache ends up empty.
TEST(CPTEColorSpaceTest, OlderSystemsOpenTheEmbeddedProfileThroughTheCache)
{
    TempFolder root;
    // Declared after the folder and so destroyed before it: the redirection ends before its target
    // is deleted.
    platform::ScopedSystemRoot scopedRoot(root.path());
    fs::create_directories(root.path() / "Library/Caches");
    const char* previous = std::getenv(UEnv::compatibilityVersionVariable);
    // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
    std::string saved = previous ? previous : "";
    ::setenv(UEnv::compatibilityVersionVariable, "10.5.8", 1);
    // The version is cached, so a change of the variable counts only after this reset; the same
    // holds for the restoring below.
    UEnv::ResetOSVersionCache();

    // Outcomes are collected first and checked after the variable is restored, so no ASSERT can
    // return early and leave the old version set for later tests.
    Outcome good = chooseSpace(pdfWithIntents("[4 0 R]", srgbBytes()), baseSettings(20, 10), "");
    Outcome bad = chooseSpace(pdfWithIntents("[4 0 R]", {1, 2, 3}), baseSettings(20, 10), "");
    // The file is named after the queue: a queue name with separators must not reach (and then delete)
    // a file outside the cache.
    const fs::path cache = root.path() / "Library/Caches/Norvo/IJPrinter/PrintCache";
    // A path through "NVProfile_x/.." resolves only if that folder exists. From it the four steps
    // up pass PrintCache, IJPrinter and Norvo and end in Library/Caches, where the victim file
    // lies.
    fs::create_directories(cache / "NVProfile_x");
    const fs::path victim = root.path() / "Library/Caches/Escaped_42.icc";
    std::ofstream(victim) << "keep";
    Outcome escaping = chooseSpace(pdfWithIntents("[4 0 R]", srgbBytes()), baseSettings(20, 10), "", "x/../../../../Escaped");
    // Removed so that the final check for an empty cache sees nothing the test itself put there.
    fs::remove(cache / "NVProfile_x");

    if (previous)
        ::setenv(UEnv::compatibilityVersionVariable, saved.c_str(), 1);
    else
        ::unsetenv(UEnv::compatibilityVersionVariable);
    UEnv::ResetOSVersionCache();

    EXPECT_EQ(good.status, kDriverNoErr);
    EXPECT_EQ(good.description, ColorProfile::sRGB()->description());
    EXPECT_EQ(bad.status, kDriverParamErr);
    EXPECT_EQ(escaping.status, kDriverParamErr);
    // Reading the word back covers both kinds of damage: an overwritten file would give other
    // text, a deleted one none.
    std::ifstream kept(victim);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
    // Asserted first because is_empty throws when the path does not exist.
    ASSERT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache)) << "the temporary profile goes in both cases";
}
