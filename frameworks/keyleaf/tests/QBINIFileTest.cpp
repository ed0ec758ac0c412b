// Reading INI files: line splitting, encodings, bad files and lookups.
#include <keyleaf/QBINIFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Checks QBINIFile at three levels: text handed straight to the parser, fixture files read from
// this directory with a stated encoding, and raw bytes given to decodeText. Most tests walk a
// table of cases and compare the number of entries, the result of a lookup and the error. The
// tests share only this constant path, and each builds its own file objects, so they do not depend
// on the order they run in.
const std::filesystem::path dataDir = KEYLEAF_TEST_DATA;

// Goes directly to parseINIString, so a test that uses it involves no disk access, no encoding and
// no error slot.
std::shared_ptr<QBINIFile> parsed(std::string_view text)
{
    auto file = std::make_shared<QBINIFile>();
    file->parseINIString(text);
    return file;
}

TEST(QBINIFile, SplitsAtEveryNewlineCharacter)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t entries;
    };
    // Text gives one entry more than it has newline characters: "a=1\r\nb=2\r\n" has four, hence
    // five entries, the last one blank. The NEL, LS and PS literal is split into pieces because
    // the letters b and c are hex digits and would otherwise be read as part of the escape before
    // them.
    const Case cases[] = {
        {"empty", "", 1},
        {"no final newline", "a=1", 1},
        {"final newline", "a=1\n", 2},
        {"CR LF is two cuts", "a=1\r\nb=2\r\n", 5},
        {"CR alone", "a=1\rb=2", 2},
        {"VT and FF", "a=1\vb=2\fc=3", 3},
        {"NEL, LS, PS", "a=1\xC2\x85" "b=2\xE2\x80\xA8" "c=3\xE2\x80\xA9", 4},
        {"cut-off LS is text", "a=1\xE2\x80", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsed(c.text)->entries().size(), c.entries);
    }
    auto file = std::make_shared<QBINIFile>();
    // Absent text gives no entries at all, unlike empty text, which gives one blank entry.
    file->parseINIString(std::nullopt);
    EXPECT_TRUE(file->entries().empty());

    auto empty = parsed("");
    EXPECT_EQ(empty->entries()[0]->type(), QBINIEntryTypeOther);
    EXPECT_FALSE(empty->entries()[0]->line());
    EXPECT_TRUE(empty->allKeys().empty());
}

TEST(QBINIFile, CRLFGivesEmptyEntriesBetweenLinesAndSameLookups)
{
    auto file = parsed("[S]\r\na=1\r\nb=2\r\n");
    // Stops the test on a wrong count, since the loop below indexes up to 5. The odd indexes 1, 3
    // and 5 are the empty pieces between a CR and its LF; index 6 is the one after the last LF.
    ASSERT_EQ(file->entries().size(), 7u);
    for (std::size_t i = 1; i < 7; i += 2) {
        EXPECT_FALSE(file->entries()[i]->line());
        EXPECT_EQ(file->entries()[i]->type(), QBINIEntryTypeOther);
    }
    EXPECT_EQ(file->valueForKey("a", "S"), "1");
    EXPECT_EQ(file->valueForKey("b", "S"), "2");
}

TEST(QBINIFile, LookupRules)
{
    auto file = parsed(
        "Top=0\n"
        "[Disc]\n"
        "Name=First\n"
        "Empty=\n"
        "[Sec\n"
        "FOO\n"
        "Name=Second\n"
        "After=1\n"
        "[Other]\n"
        "Name=Elsewhere\n"
        "[Disc]\n"
        "Late=2\n"
        "[sec]\n"
        "lower=1\n");
    struct Case {
        const char* key;
        std::optional<std::string_view> section;
        std::optional<std::string> expected;
    };
    // The header text above has two [Disc] blocks, so "Late" is found only if the search goes on
    // past [Other]. A section of std::nullopt and one of "" both find nothing for "Top".
    const Case cases[] = {
        {"Name", "Disc", "First"}, // the first of duplicate keys wins
        {"After", "Disc", "1"},    // '[Sec' and 'FOO' do not change the section
        {"Late", "Disc", "2"},     // a repeated section is searched as one
        {"Name", "Other", "Elsewhere"},
        {"Empty", "Disc", ""},     // an empty value is a value
        {"Top", "", std::nullopt}, // keys above the first header never match
        {"Top", std::nullopt, std::nullopt},
        {"Name", std::nullopt, std::nullopt},
        {"lower", "Sec", std::nullopt}, // case-sensitive sections
        {"name", "Disc", std::nullopt}, // case-sensitive keys
        {"Missing", "Disc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::string(c.section.value_or("<none>")));
        EXPECT_EQ(file->valueForKey(c.key, c.section), c.expected);
    }
    // The list follows file order and keeps duplicates, so "Name" appears three times, and "Top"
    // is listed although no lookup finds it.
    EXPECT_EQ(file->allKeys(),
        (std::vector<std::string>{"Top", "Name", "Empty", "Name", "After", "Name", "Late", "lower"}));
}

struct FileCase {
    const char* file;
    QBINIEncoding encoding;
    std::errc error; // std::errc() for none
    std::size_t entries;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

TEST(QBINIFile, ReadsBadAndOddFilesAsStated)
{
    // Some fixtures appear under several encodings, because the caller's choice decides the
    // outcome: utf8_bom.ini gives three entries as UTF-8 but is refused as ASCII.
    const FileCase cases[] = {
        {"empty.ini", QBINIEncoding::UTF8, std::errc(), 1, "Disc", "Name", std::nullopt},
        {"empty.ini", QBINIEncoding::UTF16, std::errc(), 1, "Disc", "Name", std::nullopt},
        {"no_final_newline.ini", QBINIEncoding::ASCII, std::errc(), 2, "Disc", "Name", "Sample"},
        {"crlf_line_ends.ini", QBINIEncoding::ASCII, std::errc(), 7, "Disc", "FLG_Wifi", "1"},
        {"cr_line_ends.ini", QBINIEncoding::UTF8, std::errc(), 4, "Disc", "FLG_Wifi", "1"},
        {"utf8_bom.ini", QBINIEncoding::UTF8, std::errc(), 3, "Disc", "Name", "Caf\xC3\xA9"},
        {"utf16le_bom.ini", QBINIEncoding::UTF16, std::errc(), 3, "Disc", "Name", "Caf\xC3\xA9"},
        {"utf16be_bom.ini", QBINIEncoding::UTF16, std::errc(), 3, "Disc", "Name", "Caf\xC3\xA9"},
        {"duplicate_sections_and_keys.ini", QBINIEncoding::UTF8, std::errc(), 9, "Disc", "Name", "First"},
        {"duplicate_sections_and_keys.ini", QBINIEncoding::UTF8, std::errc(), 9, "Disc", "Late", "1"},
        {"keys_outside_section.ini", QBINIEncoding::UTF8, std::errc(), 5, "Disc", "Name", "Inside"},
        // Undecodable files give no entries and the reason.
        {"utf8_bom.ini", QBINIEncoding::ASCII, std::errc::illegal_byte_sequence, 0, "Disc", "Name", std::nullopt},
        {"non_ascii_text.ini", QBINIEncoding::ASCII, std::errc::illegal_byte_sequence, 0, "Disc", "Name", std::nullopt},
        {"utf16le_bom.ini", QBINIEncoding::UTF8, std::errc::illegal_byte_sequence, 0, "Disc", "Name", std::nullopt},
        {"utf16_lone_surrogate.ini", QBINIEncoding::UTF16, std::errc::illegal_byte_sequence, 0, "D", "x", std::nullopt},
        {"utf16_odd_length.ini", QBINIEncoding::UTF16, std::errc::illegal_byte_sequence, 0, "D", "x", std::nullopt},
        {"binary_garbage.bin", QBINIEncoding::UTF8, std::errc::illegal_byte_sequence, 0, "", "", std::nullopt},
        {"binary_garbage.bin", QBINIEncoding::ASCII, std::errc::illegal_byte_sequence, 0, "", "", std::nullopt},
        {"missing.ini", QBINIEncoding::UTF8, std::errc::no_such_file_or_directory, 0, "Disc", "Name", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::error_code error;
        // An object comes back even when reading fails, so the assertion below holds for
        // missing.ini too; failure shows in the error and in the empty entry list, and a lookup
        // then simply finds nothing.
        auto file = QBINIFile::initWithContentsOfFile(dataDir / c.file, c.encoding, &error);
        ASSERT_TRUE(file);
        // std::errc() has the value 0 and marks the rows that must succeed.
        if (c.error == std::errc())
            EXPECT_FALSE(error) << error.message();
        else
            EXPECT_EQ(error, c.error) << error.message();
        EXPECT_EQ(file->entries().size(), c.entries);
        EXPECT_EQ(file->valueForKey(c.key, c.section), c.value);
    }
}

TEST(QBINIFile, KeysOutsideAnySectionAreListedButNeverFound)
{
    // Passing nullptr is allowed when the caller does not want the error.
    auto file = QBINIFile::initWithContentsOfFile(dataDir / "keys_outside_section.ini", QBINIEncoding::UTF8, nullptr);
    EXPECT_EQ(file->allKeys(), (std::vector<std::string>{"Orphan", "Name", "Name"}));
    EXPECT_EQ(file->valueForKey("Orphan", "Disc"), std::nullopt);
    EXPECT_EQ(file->valueForKey("Orphan", ""), std::nullopt);
}

TEST(QBINIFile, StaleErrorInTheSlotDoesNotDiscardAGoodFile)
{
    // The slot starts with an old error on purpose: the call must clear it on success and must not
    // take it for the result of its own read.
    std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);
    auto file = QBINIFile::initWithContentsOfFile(dataDir / "no_final_newline.ini", &error);
    ASSERT_TRUE(file);
    EXPECT_FALSE(error);
    EXPECT_EQ(file->valueForKey("Name", "Disc"), "Sample");
}

TEST(QBINIFile, RefusesDirectoriesAndOversizedFiles)
{
    std::error_code error;
    QBINIFile directory(dataDir, QBINIEncoding::UTF8, &error);
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_TRUE(directory.entries().empty());

    // The process ID in the name keeps test runs in parallel processes from writing to the same
    // file.
    auto big = std::filesystem::temp_directory_path() / ("keyleaf-big-" + std::to_string(::getpid()) + ".ini");
    {
        // The enclosing block closes the stream, so all bytes are written out before the file is
        // opened for reading.
        std::ofstream out(big, std::ios::binary);
        std::string line(1023, 'x');
        line += '\n';
        // Each line is 1024 bytes, and the loop still writes when the total equals the limit, so
        // the file ends up between 1 and 1024 bytes above it.
        for (std::uintmax_t written = 0; written <= QBINIFile::maximumFileSize; written += line.size())
            out << line;
    }
    QBINIFile oversized(big, QBINIEncoding::UTF8, &error);
    // The error was set during construction, so the file can go before the checks.
    std::filesystem::remove(big);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_TRUE(oversized.entries().empty());
}

} // namespace

namespace {

TEST(QBINIFile, DecodesEachEncoding)
{
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        std::string_view bytes;
        QBINIEncoding encoding;
        std::optional<std::string> text;
    };
    // The sv suffix keeps the NUL bytes inside the literals, where a plain C string would end at
    // the first one. In the surrogate pair row, the little-endian units D83D and DE00 combine to
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which is F0 9F 98 80 in UTF-8. A lone byte order
    // mark decodes to empty text, which counts as success.
    const Case cases[] = {
        {"UTF-16 without mark is big-endian", "\0k\0=\0v"sv, QBINIEncoding::UTF16, "k=v"},
        {"UTF-16 surrogate pair", "\xFF\xFE=\0\x3D\xD8\x00\xDE"sv, QBINIEncoding::UTF16, "=\xF0\x9F\x98\x80"},
        {"UTF-16 lone low surrogate", "\xFE\xFF\xDC\x00"sv, QBINIEncoding::UTF16, std::nullopt},
        {"UTF-16 high surrogate at the end", "\xFE\xFF\xD8\x00"sv, QBINIEncoding::UTF16, std::nullopt},
        {"UTF-16 mark only", "\xFF\xFE"sv, QBINIEncoding::UTF16, ""},
        {"UTF-8 mark only", "\xEF\xBB\xBF"sv, QBINIEncoding::UTF8, ""},
        {"UTF-8 overlong slash", "k=\xC0\xAF"sv, QBINIEncoding::UTF8, std::nullopt},
        {"UTF-8 encoded surrogate", "k=\xED\xA0\x80"sv, QBINIEncoding::UTF8, std::nullopt},
        {"UTF-8 cut-off sequence", "k=\xE2\x82"sv, QBINIEncoding::UTF8, std::nullopt},
        {"ASCII with NUL", "k=\0v"sv, QBINIEncoding::ASCII, std::string("k=\0v", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        EXPECT_EQ(QBINIFile::decodeText(c.bytes, c.encoding, error), c.text);
        // The error must be set exactly when no text is returned.
        EXPECT_EQ(static_cast<bool>(error), !c.text);
    }
}

} // namespace
