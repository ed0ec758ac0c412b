// The line parser: types, ranges and the texts they cover.
#include <keyleaf/QBINIEntry.h>

#include <gtest/gtest.h>

namespace {

// Checks QBINIEntry one line at a time: a table fixes the type, key, value and section for each
// kind of line, and separate tests fix the ranges, the reuse of an entry through setLine and the
// handling of invalid UTF-8. The optionals in a row carry meaning: std::nullopt stands for an
// entry that has taken no text, as after a blank line, while an empty string stands for a line
// that was read but has nothing in that part.
struct LineCase {
    const char* line;
    int64_t type;
    std::optional<std::string> key;
    std::optional<std::string> value;
    std::optional<std::string> section;
};

TEST(QBINIEntry, ParsesEachKindOfLine)
{
    const std::string none;
    // Spacing around repeated equals signs decides the split: "a==b" gives the value "b", but "a
    // ==b" and "a = =b" give "=b", and "==v" has the key "=". A change to the separator handling
    // must keep these rows apart.
    const LineCase cases[] = {
        {"a=1", QBINIEntryTypeKeyValue, "a", "1", ""},
        {"a = 1", QBINIEntryTypeKeyValue, "a", "1", ""},
        {"a\t=\t1", QBINIEntryTypeKeyValue, "a", "1", ""},
        {"  a=1  ", QBINIEntryTypeKeyValue, "a", "1", ""},
        {"a=", QBINIEntryTypeKeyValue, "a", "", ""},
        {"a =", QBINIEntryTypeKeyValue, "a", "", ""},
        {"a==b", QBINIEntryTypeKeyValue, "a", "b", ""},
        {"k= =v", QBINIEntryTypeKeyValue, "k", "v", ""},
        {"a ==b", QBINIEntryTypeKeyValue, "a", "=b", ""},
        {"a = =b", QBINIEntryTypeKeyValue, "a", "=b", ""},
        {"==v", QBINIEntryTypeKeyValue, "=", "v", ""},
        {"]=x", QBINIEntryTypeKeyValue, "]", "x", ""},
        {"my key = 1", QBINIEntryTypeKeyValue, "my key", "1", ""},
        {"key = some value ; not a comment", QBINIEntryTypeKeyValue, "key", "some value ; not a comment", ""},
        {"Title=\"quoted\"", QBINIEntryTypeKeyValue, "Title", "\"quoted\"", ""},
        {"[Sec]", QBINIEntryTypeSection, "", "", "Sec"},
        {"[Sec] trailing", QBINIEntryTypeSection, "", "", "Sec"},
        {"[ A ]", QBINIEntryTypeSection, "", "", " A "},
        {"[]", QBINIEntryTypeSection, "", "", ""},
        {"[a=b]", QBINIEntryTypeSection, "", "", "a=b"},
        {"# note", QBINIEntryTypeComment, "", "", ""},
        {"; a=1", QBINIEntryTypeComment, "", "", ""},
        {"[Sec", QBINIEntryTypeOther, "", "", ""},
        {"FOO", QBINIEntryTypeOther, "", "", ""},
        {"name value", QBINIEntryTypeOther, "", "", ""},
        {"=v", QBINIEntryTypeOther, "", "", ""},
        {"", QBINIEntryTypeOther, std::nullopt, std::nullopt, std::nullopt},
        {" \t ", QBINIEntryTypeOther, std::nullopt, std::nullopt, std::nullopt},
        // No-break space and ideographic space are blanks at the ends, key text inside.
        {"\xC2\xA0k\xC2\xA0x=1\xE3\x80\x80", QBINIEntryTypeKeyValue, "k\xC2\xA0x", "1", ""},
        {"k=caf\xC3\xA9\xE3\x80\x80 \xE2\x80\x8A", QBINIEntryTypeKeyValue, "k", "caf\xC3\xA9", ""},
        {"k=\xE3\x80\x80\x80", QBINIEntryTypeKeyValue, "k", "\xE3\x80\x80\x80", ""}, // no blank once cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QBINIEntry entry(c.line);
        EXPECT_EQ(entry.type(), c.type);
        EXPECT_EQ(entry.key(), c.key);
        EXPECT_EQ(entry.value(), c.value);
        EXPECT_EQ(entry.section(), c.section);
    }
}

TEST(QBINIEntry, RangesCountCharactersOfTheTrimmedLine)
{
    QBINIEntry pair("  n\xC3\xA4me = v\xC3\xA4lue  ");
    EXPECT_EQ(pair.line(), "n\xC3\xA4me = v\xC3\xA4lue");
    // The ranges are start and length of key, value and section, in characters rather than bytes:
    // each two-byte letter counts once, so the value is {7, 5}, where bytes would give {8, 6}.
    EXPECT_EQ(pair.info(), (QBINIEntryInfo{{0, 4}, {7, 5}, {0, 0}}));

    QBINIEntry empty("a =");
    // An empty value still has a position: start 3 is the end of the three-character line.
    EXPECT_EQ(empty.info(), (QBINIEntryInfo{{0, 1}, {3, 0}, {0, 0}}));

    QBINIEntry header("[Sec] x");
    EXPECT_EQ(header.info(), (QBINIEntryInfo{{0, 0}, {0, 0}, {1, 3}}));

    QBINIEntry other("FOO");
    EXPECT_EQ(other.info(), QBINIEntryInfo{});
}

TEST(QBINIEntry, FreshEntryAndBlankLineLeaveTheEntryAlone)
{
    QBINIEntry fresh;
    EXPECT_EQ(fresh.type(), QBINIEntryTypeOther);
    EXPECT_FALSE(fresh.line());
    EXPECT_FALSE(fresh.key());
    EXPECT_EQ(fresh.info(), QBINIEntryInfo{});

    auto entry = QBINIEntry::iniEntryWithLine("a=1");
    // A blank line is ignored, so the key and value of "a=1" stay in place.
    entry->setLine("   ");
    EXPECT_EQ(entry->type(), QBINIEntryTypeKeyValue);
    EXPECT_EQ(entry->value(), "1");
    // A line with text replaces everything: the old key becomes empty, not absent.
    entry->setLine("[S]");
    EXPECT_EQ(entry->type(), QBINIEntryTypeSection);
    EXPECT_EQ(entry->key(), "");
}

TEST(QBINIEntry, InvalidUTF8IsKeptAsBytesWithoutOverrun)
{
    // A lead byte cut off at the end of the line must not be read past.
    QBINIEntry entry("k=\xE2\x80");
    EXPECT_EQ(entry.value(), "\xE2\x80");
    // Each invalid byte counts as one character, so the two bytes after "k=" give {2, 2}.
    EXPECT_EQ(entry.info().value, (QBINIRange{2, 2}));
}

} // namespace
