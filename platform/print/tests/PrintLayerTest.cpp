// Tests of the print layer: environment lookup, job options, PPD files and the private queue-PPD copy.
#include <platform/print/FilterEnvironment.h>
#include <platform/print/JobOptions.h>
#include <platform/print/Paper.h>
#include <platform/print/PpdFile.h>
#include <platform/print/RasterPageHeader.h>

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::print;

namespace {

// SUITE_SOURCE_DIR has to be defined by the build as a string literal; the path then does not hang
// on the folder the tests are run from.
const std::string kFixture = std::string(SUITE_SOURCE_DIR) + "/platform/print/tests/data/model7.ppd";

// Reads without newline conversion, so that two files can be compared byte for byte. A file that
// cannot be opened reads as "", so comparing two missing files would succeed.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives a test a folder of its own and removes it with its contents when the object goes out of
// scope, also after a failed ASSERT has left the test early.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the X's in pattern and returns that same buffer, so m_path takes a copy
        // before pattern is gone.
        std::string pattern = (fs::temp_directory_path() / "print-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

TEST(FilterEnvironmentTest, FindsExactNamesOnly)
{
    // "PPDX" stands before "PPD" so that a lookup comparing just the start of an entry would
    // return "wrong".
    const char* env[] = {"PPDX=wrong", "PPD=/etc/cups/ppd/q.ppd", "EMPTY=", "NOEQUALS", nullptr};
    FilterEnvironment e(env);
    EXPECT_EQ(e.get("PPD"), "/etc/cups/ppd/q.ppd");
    // A variable set to nothing is found with the value "", unlike one that is missing or has no
    // '='.
    EXPECT_EQ(e.get("EMPTY"), "");
    EXPECT_FALSE(e.get("NOEQUALS"));
    EXPECT_FALSE(e.get("PP"));
    EXPECT_FALSE(FilterEnvironment(nullptr).get("PPD"));
}

TEST(JobOptionsTest, SplitsWithTheCupsGrammar)
{
    // Covers a plain pair, a quoted value with a blank, a name with dots in it, and a bare word,
    // which CUPS turns into the value "true".
    auto options = parseJobOptions("media=A4 title='two words' Copies..n.=3 Borderless");
    std::map<std::string, std::string> byName(options.begin(), options.end());
    EXPECT_EQ(byName["media"], "A4");
    EXPECT_EQ(byName["title"], "two words");
    EXPECT_EQ(byName["Copies..n."], "3");
    EXPECT_EQ(byName["Borderless"], "true");
    EXPECT_TRUE(parseJobOptions("").empty());
}

TEST(PpdFileTest, ReadsProductAndAttributes)
{
    std::string error;
    auto ppd = PpdFile::open(kFixture, &error);
    ASSERT_TRUE(ppd) << error;
    // The product keeps the parentheses it has in the PPD, inner pair included; the model name has
    // none.
    EXPECT_EQ(ppd->product(), "(NORVO Model 7 (Rev2))");
    EXPECT_EQ(ppd->modelName(), "NORVO Model 7");
    auto base = ppd->findAttribute("NVIJDriverBasePath");
    ASSERT_TRUE(base);
    EXPECT_STREQ(base->value, "/Library/Printers/NORVO/Dropline2");
    auto code = ppd->findAttribute("NVIJModelCode", "Main");
    ASSERT_TRUE(code);
    EXPECT_STREQ(code->value, "M7");
    // The keyword exists with the specifier "Main", so this shows that a given specifier has to
    // match.
    EXPECT_FALSE(ppd->findAttribute("NVIJModelCode", "Other"));
    EXPECT_FALSE(ppd->findAttribute("NoSuchKeyword"));
    EXPECT_FALSE(ppd->findAttribute(""));
    EXPECT_EQ(ppd->defaultChoice("PageSize"), "A4");
    EXPECT_EQ(ppd->defaultChoice("NoSuchOption"), "");
}

// The options a person chooses, with their texts and the choice in force: the default until a saved or
// a job's option is marked over it; standard names ("media") land on the PPD's own option.
TEST(PpdFileTest, OptionsHaveTheirTextsAndTheChoiceMarkedOverTheDefault)
{
    // Two groups hold three options: PageSize and Duplex in General, then Toner in Extra. That
    // order gives the indexes 0, 1 and 2 used below. Toner and its choices have no texts, to
    // exercise the fallbacks.
    const std::string text
        = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
          "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"OPTIONS.PPD\"\n"
          "*Manufacturer: \"Any\"\n*Product: \"(Options)\"\n*ModelName: \"Options\"\n"
          "*ShortNickName: \"Options\"\n*NickName: \"Options\"\n*PSVersion: \"(3010.000) 0\"\n"
          "*OpenGroup: General/General\n"
          "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n"
          "*PageSize A4/A4: \"\"\n*PageSize Letter/US Letter: \"\"\n*CloseUI: *PageSize\n"
          "*OpenUI *Duplex/2-Sided Printing: PickOne\n*DefaultDuplex: None\n*Duplex None/Off: \"\"\n"
          "*Duplex DuplexTumble/Short-Edge: \"\"\n*CloseUI: *Duplex\n*CloseGroup: General\n"
          "*OpenGroup: Extra/Extra\n*OpenUI *Toner: Boolean\n*DefaultToner: False\n*Toner False: \"\"\n"
          "*Toner True: \"\"\n*CloseUI: *Toner\n*CloseGroup: Extra\n"
          "*ImageableArea A4: \"8 8 587 834\"\n*PaperDimension A4: \"595 842\"\n"
          "*ImageableArea Letter: \"8 8 604 784\"\n*PaperDimension Letter: \"612 792\"\n";
    TempDir dir;
    std::ofstream(dir.path() + "/options.ppd") << text;
    std::string error;
    auto ppd = PpdFile::open(dir.path() + "/options.ppd", &error);
    ASSERT_TRUE(ppd) << error;
    auto options = ppd->options();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[1].keyword, "Duplex");
    EXPECT_EQ(options[1].text, "2-Sided Printing");
    ASSERT_EQ(options[1].choices.size(), 2u);
    EXPECT_EQ(options[1].choices[1].name, "DuplexTumble");
    EXPECT_EQ(options[1].choices[1].text, "Short-Edge");
    // Nothing has been marked by the test yet, so this is the default that open marked.
    EXPECT_EQ(options[1].chosen, "None");
    EXPECT_EQ(options[2].text, "Toner") << "an option without a text is named by its keyword";
    EXPECT_EQ(options[2].choices[1].text, "Yes") << "CUPS names a Boolean choice without a text";
    EXPECT_EQ(ppd->chosenChoice("PageSize"), "A4");

    // One call mixes four cases: a standard name, the PPD's own keyword, a choice that Toner lacks
    // and an option that the PPD lacks. The last two must not keep the first two from taking
    // effect.
    ppd->markOptions(
        { { "media", "Letter" }, { "Duplex", "DuplexTumble" }, { "Toner", "Fancy" }, { "NoSuchOption", "x" } });
    EXPECT_EQ(ppd->chosenChoice("PageSize"), "Letter");
    EXPECT_EQ(ppd->chosenChoice("Duplex"), "DuplexTumble");
    EXPECT_EQ(ppd->chosenChoice("Toner"), "False") << "a choice the PPD does not have leaves the option";
    EXPECT_EQ(ppd->chosenChoice("NoSuchOption"), "");
    // options() is read again because the earlier list is a copy made before the marking.
    EXPECT_EQ(ppd->options()[1].chosen, "DuplexTumble");
    EXPECT_EQ(ppd->defaultChoice("Duplex"), "None") << "the default stays what the PPD says";
}

TEST(PpdFileTest, RefusesMissingAndMalformedFiles)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(PpdFile::open(dir.path() + "/missing.ppd", &error));
    EXPECT_FALSE(error.empty());
    std::ofstream(dir.path() + "/bad.ppd") << "this is not a PPD\n";
    // Called without an error string, so open has to fail without trying to write a message.
    EXPECT_FALSE(PpdFile::open(dir.path() + "/bad.ppd"));
}

// Each page size of the PPD with its imageable area and sheet; "" leaves the line out.
struct PpdSizeCase {
    // Serves as the PageSize choice in the PPD and as the id and ppdName expected back.
    const char* name;
    // Left, bottom, right and top edges in points, measured from the sheet's lower left corner.
    const char* area;
    const char* dimension;
    // Whether papers() should return this size. If not, the expected values after it are unused.
    bool listed;
    double width, height;
    // In the order top, left, bottom, right, unlike the order in area.
    Paper::Margins margins;
};

TEST(PpdFileTest, PapersFollowThePageSizesWithTheirMargins)
{
    // In "Oversized" the right margin is 595 - 600 = -5 and the top one 842 - 850 = -8; these and
    // the negative left and bottom are raised to 0. "NoPrintablePart" has left 300 and right 595 -
    // 290 = 305, together 605 on a width of 595, so it is refused. "NoSheet" fails on its zero
    // size.
    const PpdSizeCase cases[] = {
        { "A4", "8 8 587 834", "595 842", true, 595, 842, { 8, 8, 8, 8 } },
        { "Uneven", "10 20 585 800", "595 842", true, 595, 842, { 42, 10, 20, 10 } },
        { "Borderless", "0 0 595 842", "595 842", true, 595, 842, {} },
        // An area past the sheet's edges prints up to the edges, never beyond.
        { "Oversized", "-5 -7 600 850", "595 842", true, 595, 842, {} },
        { "Sheet", "", "400 600", true, 400, 600, {} },
        { "NoPrintablePart", "300 8 290 834", "595 842", false, 0, 0, {} },
        { "NoSheet", "0 0 0 0", "0 0", false, 0, 0, {} },
    };
    std::string ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"SIZES.PPD\"\n"
                      "*Manufacturer: \"NORVO\"\n*Product: \"(Sizes)\"\n*ModelName: \"Sizes\"\n"
                      "*ShortNickName: \"Sizes\"\n*NickName: \"Sizes\"\n*PSVersion: \"(3010.000) 0\"\n"
                      "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n";
    // The text after the slash, such as "A4 paper", is what localizedName has to return.
    for (const auto& c : cases)
        ppd += std::string("*PageSize ") + c.name + "/" + c.name + " paper: \"\"\n";
    ppd += "*CloseUI: *PageSize\n";
    for (const auto& c : cases) {
        if (*c.area)
            ppd += std::string("*ImageableArea ") + c.name + ": \"" + c.area + "\"\n";
        ppd += std::string("*PaperDimension ") + c.name + ": \"" + c.dimension + "\"\n";
    }
    TempDir dir;
    std::ofstream(dir.path() + "/sizes.ppd") << ppd;
    std::string error;
    auto file = PpdFile::open(dir.path() + "/sizes.ppd", &error);
    ASSERT_TRUE(file) << error;
    const auto papers = file->papers();

    // Counts the listed cases passed so far. It moves on only for those, so the loop checks the
    // order of the papers too, and the comparison after the loop catches surplus ones.
    std::size_t next = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.listed) {
            for (const auto& paper : papers)
                EXPECT_NE(paper->id(), c.name);
            continue;
        }
        // An ASSERT, because the next line would otherwise index past the end of a list that is
        // too short.
        ASSERT_LT(next, papers.size());
        const auto& paper = papers[next++];
        EXPECT_EQ(paper->id(), c.name);
        EXPECT_EQ(paper->ppdName(), c.name);
        EXPECT_EQ(paper->localizedName(), std::string(c.name) + " paper");
        EXPECT_FALSE(paper->isCustom());
        EXPECT_DOUBLE_EQ(paper->width(), c.width);
        EXPECT_DOUBLE_EQ(paper->height(), c.height);
        EXPECT_DOUBLE_EQ(paper->margins().top, c.margins.top);
        EXPECT_DOUBLE_EQ(paper->margins().left, c.margins.left);
        EXPECT_DOUBLE_EQ(paper->margins().bottom, c.margins.bottom);
        EXPECT_DOUBLE_EQ(paper->margins().right, c.margins.right);
    }
    EXPECT_EQ(next, papers.size());
}

TEST(PaperTest, RefusesSizesAndMarginsThatLeaveNothingToPrintOn)
{
    // The second row has negative margins that are raised to 0 and accepted. The third and fourth
    // use up the sheet exactly, 50 + 50 = 100 across and 150 + 50 = 200 down, and must be refused.
    // The rest break one number each: a side that is zero, negative, infinite or not a number, or
    // a margin that is not a number.
    const struct {
        double width, height;
        Paper::Margins margins;
        bool made;
    } cases[] = {
        { 100, 200, { 10, 10, 10, 10 }, true },
        { 100, 200, { -3, -1, 0, 0 }, true },
        { 100, 200, { 0, 50, 0, 50 }, false },
        { 100, 200, { 150, 0, 50, 0 }, false },
        { 0, 200, {}, false },
        { -100, 200, {}, false },
        { std::nan(""), 200, {}, false },
        { 100, 200, { std::nan(""), 0, 0, 0 }, false },
        { 100, HUGE_VAL, {}, false },
    };
    for (const auto& c : cases) {
        // The rows have no names, so the trace prints the numbers to show which one failed.
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " margins " << c.margins.top << " "
                                        << c.margins.left << " " << c.margins.bottom << " " << c.margins.right);
        auto paper = Paper::make("Custom.1", "", "Mine", c.width, c.height, c.margins, true);
        EXPECT_EQ(static_cast<bool>(paper), c.made);
        if (paper) {
            EXPECT_GE((*paper)->margins().top, 0);
            EXPECT_GE((*paper)->margins().left, 0);
            EXPECT_TRUE((*paper)->isCustom());
            // An empty PPD name stays empty and is not filled from the id.
            EXPECT_EQ((*paper)->ppdName(), "");
        } else {
            EXPECT_EQ(paper.error().code(), Paper::BadSize);
        }
    }
}

TEST(QueuePpdTest, CopyOfTheNamedPpdNeverDeletesTheOriginal)
{
    TempDir dir;
    std::string queuePpd = dir.path() + "/queue.ppd";
    fs::copy_file(kFixture, queuePpd);
    std::string ppdVar = "PPD=" + queuePpd;
    std::string tmpVar = "TMPDIR=" + dir.path();
    // The array points into ppdVar and tmpVar, so both strings have to stay alive and unchanged
    // while env is in use.
    const char* env[] = {ppdVar.c_str(), tmpVar.c_str(), nullptr};

    auto copy = copyQueuePpd("queue", env);
    ASSERT_TRUE(copy);
    EXPECT_NE(*copy, queuePpd);
    // The folder comes from the TMPDIR in the array, not from the process's own environment.
    EXPECT_EQ(fs::path(*copy).parent_path(), fs::path(dir.path()));
    EXPECT_EQ(readAll(*copy), readAll(queuePpd));
    // Owner read and write alone, the mode with which mkstemp creates a file.
    EXPECT_EQ(fs::status(*copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_FALSE(removeQueuePpdCopy(queuePpd)) << "only copies this process made are deleted";
    EXPECT_TRUE(fs::exists(queuePpd));
    // The original has to survive this removal as well as the refused one above.
    EXPECT_TRUE(removeQueuePpdCopy(*copy));
    EXPECT_FALSE(fs::exists(*copy));
    EXPECT_TRUE(fs::exists(queuePpd));
    EXPECT_FALSE(removeQueuePpdCopy(*copy)) << "a copy is deleted once";
}

TEST(QueuePpdTest, WithoutATemporaryFolderInTheGivenEnvironmentTheCopyGoesToTheProcesssOne)
{
    TempDir dir;
    std::string queuePpd = dir.path() + "/queue.ppd";
    fs::copy_file(kFixture, queuePpd);
    std::string ppdVar = "PPD=" + queuePpd;
    const char* env[] = {ppdVar.c_str(), nullptr};
    const char* previous = std::getenv("TMPDIR");
    // Setting the variable may invalidate the pointer from getenv, so the old value is copied
    // first.
    std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    auto copy = copyQueuePpd("queue", env);
    // Restored ahead of the ASSERT, which could leave the test early and pass the changed variable
    // on to later tests.
    if (previous)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_TRUE(copy);
    EXPECT_EQ(fs::path(*copy).parent_path(), fs::path(dir.path()));
    EXPECT_TRUE(removeQueuePpdCopy(*copy));
}

TEST(QueuePpdTest, NoPpdFromAnywhereGivesNothing)
{
    TempDir dir;
    // No $PPD, and a server address where nothing listens: the server cannot answer.
    std::string socket = dir.path() + "/no-server.sock";
    // CUPS takes a name that starts with '/' as a local socket. The setting outlasts this test, so
    // the last line puts the default server back with null.
    cupsSetServer(socket.c_str());
    const char* env[] = {nullptr};
    EXPECT_FALSE(copyQueuePpd("unknown-queue", env));
    // A named PPD that does not exist gives nothing, and the server is not tried in its place.
    std::string missing = "PPD=" + dir.path() + "/gone.ppd";
    const char* env2[] = {missing.c_str(), nullptr};
    EXPECT_FALSE(copyQueuePpd("q", env2));
    // The folder exists and can be opened for reading, so this case gets as far as the check for a
    // regular file.
    std::string folder = "PPD=" + dir.path();
    const char* env3[] = {folder.c_str(), nullptr};
    EXPECT_FALSE(copyQueuePpd("q", env3)) << "a folder is not a PPD";
    cupsSetServer(nullptr);
}

TEST(RasterPageHeaderTest, HasTheLibraryLayout)
{
    // Reaches the fields through the alias and repeats at run time the size that the header
    // asserts at build time.
    RasterPageHeader header{};
    header.cupsWidth = 4960;
    header.cupsHeight = 7016;
    EXPECT_EQ(sizeof header, 1796u);
    EXPECT_EQ(header.cupsWidth, 4960u);
}
