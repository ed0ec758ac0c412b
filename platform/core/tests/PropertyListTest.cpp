// Property lists: round trips through XML and binary, refusal of malformed documents, file writes.
#include <platform/core/PropertyList.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

namespace platform {
namespace {

using testing::TempFolder;

// One dictionary with the edge values of each kind: both ends of the signed range, an unsigned
// value above it, empty text, data and containers, and dates on both sides of zero. The comparison
// after reading is exact, so 1.0 / 3 and 5e-324, the smallest positive double, need enough digits
// in the XML text to come back bit for bit. The dates are whole seconds; fractions have a binary
// test of their own.
Value sampleValue()
{
    return Value::dictionary({
        { "Name", "Gerät <&> \"quoted\" ✓" },
        { "Empty", "" },
        { "Count", 42 },
        { "Negative", -1 },
        { "Smallest", std::numeric_limits<std::int64_t>::min() },
        { "Largest", std::numeric_limits<std::int64_t>::max() },
        { "Unsigned", Value::unsignedInteger(std::numeric_limits<std::uint64_t>::max()) },
        { "Ratio", 0.25 },
        { "Huge", -1.5e300 },
        { "Tiny", Value::array({ 0.1, 1e-10, 1.0 / 3, 5e-324 }) },
        { "On", true },
        { "Off", false },
        { "Bytes", Value::data(Value::Bytes { 0, 1, 2, 0xfe, 0xff }) },
        { "NoBytes", Value::data(Value::Bytes {}) },
        { "Start", Date(0) },
        { "Before", Date(-86400.0 * 365 * 50) },
        { "Far", Date::fromUnixTime(64060588800.0) }, // 4000-01-01, beyond 32-bit seconds
        { "List", Value::array({ 1, "two", Value::array(), Value::dictionary() }) },
        { "Nested", Value::dictionary({ { "Deeper", Value::dictionary({ { "Leaf", 3.5 } }) } }) },
    });
}

TEST(PropertyListTest, ValuesRoundTripInBothFormats)
{
    for (PropertyListFormat format : { PropertyListFormat::Xml, PropertyListFormat::Binary }) {
        SCOPED_TRACE(format == PropertyListFormat::Xml ? "XML" : "binary");
        const Value original = sampleValue();
        auto document = PropertyList::write(original, format);
        ASSERT_TRUE(document) << document.error();
        // Starts from the same value in both rounds, which can match at most one of the two
        // formats, so the check on `detected` below fails if read() leaves it alone.
        PropertyListFormat detected {};
        auto read = PropertyList::read(*document, &detected);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, original);
        EXPECT_EQ(detected, format);
        EXPECT_TRUE(read->isMutable());
    }
}

TEST(PropertyListTest, BinaryKeepsFractionalSecondsOfDates)
{
    // Quarters and halves are exact in a double, so equality needs no tolerance. The negative
    // dates would show a fraction that is cut towards zero.
    const Value original = Value::array({ Date(123.25), Date(-1.5), Date(-86400.25) });
    auto document = PropertyList::write(original, PropertyListFormat::Binary);
    ASSERT_TRUE(document) << document.error();
    auto read = PropertyList::read(*document);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, original);
}

TEST(PropertyListTest, ReadsXmlWithByteOrderMarkAndComments)
{
    // Puts in one document what a hand-edited file may hold: the three byte order mark bytes, a
    // DOCTYPE, a comment, entities in both key and string, and line breaks around base64 text.
    // "AAEC" decodes to the bytes 0, 1, 2.
    auto read = PropertyList::read("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
                                   "<plist version=\"1.0\"><!-- note --><dict>\n"
                                   "  <key>A&amp;B</key><string>x &lt; y</string>\n"
                                   "  <key>Data</key><data>\n AAEC\n </data>\n"
                                   "</dict></plist>\n");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, Value::dictionary({ { "A&B", "x < y" }, { "Data", Value::data(Value::Bytes { 0, 1, 2 }) } }));
}

TEST(PropertyListTest, WritingRefusesWhatAPropertyListCannotHold)
{
    struct Case {
        const char* name;
        Value value;
        std::int64_t code;
    };
    // The explicit length 3 keeps the NUL, where a plain literal would end at "a". 0xC3 opens a
    // two-byte UTF-8 sequence that 0x28 cannot continue. 253402300800 is the first second of the
    // year 10000, so it tests the upper bound exactly; -31000000000 falls in the year 987.
    const Case cases[] = {
        { "null", Value::array({ Value() }), PropertyList::Unrepresentable },
        { "string with NUL", Value(std::string("a\0b", 3)), PropertyList::Unrepresentable },
        { "invalid UTF-8", Value("\xC3\x28"), PropertyList::InvalidUtf8 },
        { "invalid UTF-8 key", Value::dictionary({ { "\xFF", 1 } }), PropertyList::InvalidUtf8 },
        { "NaN date", Value(Date(std::numeric_limits<double>::quiet_NaN())), PropertyList::Unrepresentable },
        { "date before the year 1000", Value(Date::fromUnixTime(-31000000000.0)), PropertyList::Unrepresentable },
        { "date after the year 9999", Value(Date::fromUnixTime(253402300800.0)), PropertyList::Unrepresentable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both formats must refuse with the same code, so whether one of these values can be
        // stored does not depend on the format chosen.
        for (PropertyListFormat format : { PropertyListFormat::Xml, PropertyListFormat::Binary }) {
            auto written = PropertyList::write(c.value, format);
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().domain(), PropertyList::errorDomain);
            EXPECT_EQ(written.error().code(), c.code);
        }
    }
}

// Wraps `body` as the content of the plist element without escaping or checking it, so that a case
// can plant broken markup. Takes a std::string because one body contains a NUL byte.
std::string xmlDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// Builds balanced arrays inside each other: nested(2) gives "<array><array></array></array>". The
// innermost array is empty, so `levels` is also the depth of the value.
std::string nested(std::size_t levels)
{
    std::string text;
    for (std::size_t i = 0; i < levels; ++i)
        text += "<array>";
    for (std::size_t i = 0; i < levels; ++i)
        text += "</array>";
    return text;
}

// One document and the code it must be refused with. `document` is a std::string rather than a C
// string because some cases hold NUL bytes.
struct MalformedCase {
    const char* name;
    std::string document;
    std::int64_t code;
};

// The fatal assertions return from this function only, so one failing case does not keep the
// caller's loop from trying the others. They also stop error() from being asked of a read that
// succeeded.
void expectRefused(const MalformedCase& c)
{
    SCOPED_TRACE(c.name);
    auto read = PropertyList::read(c.document);
    ASSERT_FALSE(read) << "read as " << *read;
    EXPECT_EQ(read.error().domain(), PropertyList::errorDomain);
    EXPECT_EQ(read.error().code(), c.code) << read.error();
}

TEST(PropertyListTest, MalformedXmlIsRefused)
{
    using E = PropertyList::ErrorCode;
    // The two overflow cases lie one step outside the accepted range: 18446744073709551616 is
    // 2^64, and -9223372036854775809 is one below the smallest signed 64-bit number. The bytes ED
    // A0 80 would encode the surrogate U+D800, which UTF-8 forbids. The length 20 in the NUL case
    // counts 8 + 3 + 9 bytes, so the text runs on past the NUL. With 100000 levels the reader has
    // to give up at its limit instead of descending through the whole document.
    const MalformedCase cases[] = {
        { "empty", "", E::Malformed },
        { "not XML", "hello", E::Malformed },
        { "JSON", "{\"a\": 1}", E::Malformed },
        { "truncated", "<?xml version=\"1.0\"?><plist><array><integer>1</integer>", E::Malformed },
        { "wrong root", "<?xml version=\"1.0\"?><html><dict/></html>", E::Malformed },
        { "bare value as root", "<dict><key>a</key><integer>1</integer></dict>", E::Malformed },
        { "empty plist", xmlDocument(""), E::Malformed },
        { "two values", xmlDocument("<true/><false/>"), E::Malformed },
        { "element after root", xmlDocument("<true/>") + "<plist/>", E::Malformed },
        { "text after root", xmlDocument("<true/>") + "junk", E::Malformed },
        { "key without value", xmlDocument("<dict><key>a</key></dict>"), E::Malformed },
        { "value without key", xmlDocument("<dict><integer>1</integer></dict>"), E::Malformed },
        { "key in array", xmlDocument("<array><key>a</key></array>"), E::Malformed },
        { "letters as integer", xmlDocument("<integer>abc</integer>"), E::Malformed },
        { "empty integer", xmlDocument("<integer></integer>"), E::Malformed },
        { "integer overflow", xmlDocument("<integer>18446744073709551616</integer>"), E::Malformed },
        { "negative overflow", xmlDocument("<integer>-9223372036854775809</integer>"), E::Malformed },
        { "bad real", xmlDocument("<real>1.2.3</real>"), E::Malformed },
        { "bad date", xmlDocument("<date>2001-13-01T00:00:00Z</date>"), E::Malformed },
        { "bad base64", xmlDocument("<data>@@@@</data>"), E::Malformed },
        { "text in true", xmlDocument("<true>yes</true>"), E::Malformed },
        { "element in string", xmlDocument("<string>a<b/></string>"), E::Malformed },
        { "unknown element", xmlDocument("<set/>"), E::Malformed },
        { "stray text", xmlDocument("<array>x<true/></array>"), E::Malformed },
        { "invalid UTF-8 string", xmlDocument("<string>\xC3\x28</string>"), E::InvalidUtf8 },
        { "surrogate in UTF-8", xmlDocument("<string>\xED\xA0\x80</string>"), E::InvalidUtf8 },
        { "invalid UTF-8 key", xmlDocument("<dict><key>\xFF</key><true/></dict>"), E::InvalidUtf8 },
        { "NUL byte", xmlDocument(std::string("<string>a\0b</string>", 20)), E::Malformed },
        { "reference to character 0", xmlDocument("<dict><key>a&#x00;b</key><true/></dict>"), E::Malformed },
        { "deep nesting", xmlDocument(nested(PropertyList::maxDepth + 1)), E::TooDeep },
        { "deeper nesting", xmlDocument(nested(100000)), E::TooDeep },
    };
    for (const MalformedCase& c : cases)
        expectRefused(c);
}

TEST(PropertyListTest, MalformedXmlErrorGivesOffset)
{
    auto read = PropertyList::read(xmlDocument("<dict><key>a</key></dict>"));
    ASSERT_FALSE(read);
    // Checked before the offset is dereferenced below, since an error may come without one.
    ASSERT_TRUE(read.error().offset());
    EXPECT_GT(*read.error().offset(), 0u);
}

// Counterpart of the "deep nesting" case above: maxDepth levels are read and maxDepth + 1 are
// refused, which pins the limit from both sides.
TEST(PropertyListTest, NestingAtTheLimitIsRead)
{
    auto read = PropertyList::read(xmlDocument(nested(PropertyList::maxDepth)));
    ASSERT_TRUE(read) << read.error();
}

// A binary property list laid out from raw objects: 2-byte offsets, refs of `refSize` bytes.
std::string binaryPlist(const std::vector<std::string>& objects, std::uint64_t top = 0)
{
    std::string document = "bplist00";
    std::vector<std::size_t> offsets;
    for (const std::string& object : objects) {
        // Taken before the object is appended, so it is the object's start. The first object
        // begins at 8, right after the "bplist00" header.
        offsets.push_back(document.size());
        document += object;
    }
    const std::uint64_t tableOffset = document.size();
    // Big-endian, two bytes each: offset 300 is written as 1, 44. Objects must therefore start
    // below 65536, or the higher bits are lost.
    for (std::size_t offset : offsets) {
        document += static_cast<char>(offset >> 8);
        document += static_cast<char>(offset & 0xff);
    }
    // Fills eight bytes from the last to the first, taking the low byte each time: 258 becomes six
    // zero bytes, then 1, 2.
    const auto be64 = [](std::uint64_t value) {
        std::string bytes(8, '\0');
        for (int i = 7; i >= 0; --i, value >>= 8)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
        return bytes;
    };
    // The 32-byte trailer: six unused bytes, offset size 2, ref size 1, then object count, top
    // object and table offset of eight bytes each. Counted from its start, the sizes are bytes 6
    // and 7, the count ends at byte 15, the top object at 23 and the table offset at 31;
    // withTrailerByte() is called with these positions.
    document += std::string(6, '\0') + "\x02\x01" + be64(objects.size()) + be64(top) + be64(tableOffset);
    return document;
}

// Builds raw bytes from numbers, zeros and values above 0x7F included, which a plain string
// literal would cut short or need escapes for. chars({ 0x51, 'a' }) is the ASCII string "a":
// marker 0x5 with length 1, then its character.
std::string chars(std::initializer_list<int> bytes)
{
    std::string text;
    for (int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

// Works on its own copy, so one good document can serve many cases. The document must hold at
// least the 32 trailer bytes, because the index is counted back from its end.
std::string withTrailerByte(std::string document, std::size_t trailerIndex, char byte)
{
    document[document.size() - 32 + trailerIndex] = byte;
    return document;
}

// In a dictionary the key refs come first, then the value refs: D2 1 3 2 4 pairs key object 1 with
// value object 2, and key 3 with value 4. Object 4, the UID 7, has no value type of its own here
// and reads as a dictionary with the key "CF$UID".
TEST(PropertyListTest, HandMadeBinaryListIsRead)
{
    // {"a": [1, "x"]} and a UID as keyed archives hold it.
    const std::string document = binaryPlist({ chars({ 0xD2, 1, 3, 2, 4 }), chars({ 0x51, 'a' }), chars({ 0xA2, 5, 6 }),
        chars({ 0x51, 'u' }), chars({ 0x80, 7 }), chars({ 0x10, 1 }), chars({ 0x51, 'x' }) });
    auto read = PropertyList::read(document);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read,
        Value::dictionary({ { "a", Value::array({ 1, "x" }) }, { "u", Value::dictionary({ { "CF$UID", 7 } }) } }));
}

TEST(PropertyListTest, SixteenByteIntegerReadsAsUnsigned)
{
    // The low half of marker 0x14 is a power of two: 2^4 = 16 bytes follow. The upper eight are
    // zero and the lower eight are 0xff, which gives 2^64 - 1, the largest value that still fits.
    auto read = PropertyList::read(binaryPlist({ chars({ 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff, 0xff, 0xff }) }));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, Value::unsignedInteger(std::numeric_limits<std::uint64_t>::max()));
}

TEST(PropertyListTest, MalformedBinaryIsRefused)
{
    using E = PropertyList::ErrorCode;
    const std::string good = *PropertyList::write(Value::array({ 1, "two", 3.0 }), PropertyListFormat::Binary);
    // The unchanged document must be readable first; otherwise the cases derived from it could be
    // refused for a reason other than the byte they alter.
    ASSERT_TRUE(PropertyList::read(good));

    std::vector<std::string> deepObjects;
    for (std::size_t i = 0; i < PropertyList::maxDepth + 1; ++i)
        deepObjects.push_back(chars({ 0xA1, 0, 0 }));
    // Refs are 1 byte in binaryPlist, so chain them in 2-byte offsets needs refSize 2: fix the refs up.
    std::string deep = binaryPlist(deepObjects);
    // Trailer byte 7 is the ref size. With 2, each A1 object is a one-element array whose two
    // following bytes are a single ref.
    deep = withTrailerByte(deep, 7, 2);
    // Object i takes three bytes from 8 + i * 3, and its ref lies one byte further on. It is
    // pointed at object i + 1, big-endian: bytes 9 and 10 become 0, 1 for the first. The last
    // object is left out, having no successor to name.
    for (std::size_t i = 0; i + 1 < deepObjects.size(); ++i) {
        const std::size_t at = 8 + i * 3 + 1;
        deep[at] = static_cast<char>((i + 1) >> 8);
        deep[at + 1] = static_cast<char>((i + 1) & 0xff);
    }
    deep[8 + (deepObjects.size() - 1) * 3] = static_cast<char>(0xA0); // the innermost is empty

    // Each level refers twice to the next: 60 objects expand to 2^60 copies.
    std::vector<std::string> doubling;
    // Object i is an array naming object i + 1 twice, and object 59 is the plain value 0x09. Depth
    // and file size stay small, so it takes a limit on the expanded size to refuse it, hence
    // TooLarge instead of TooDeep.
    for (int i = 0; i < 59; ++i)
        doubling.push_back(chars({ 0xA2, i + 1, i + 1 }));
    doubling.push_back(chars({ 0x09 }));

    // In a document with the single object 0x09 the offset table starts at 9, so replace(9, 2,
    // ...) rewrites that object's offset: once to 0x7F00, far past the end, once to 2, inside the
    // header. The markers 5F and AF take their length from an integer that follows, here 127
    // characters and 32767 refs, neither of which is there. Marker 0x17 would announce 2^7 = 128
    // bytes, and the 16-byte case has the value 2^64, one more than fits.
    const MalformedCase cases[] = {
        { "truncated", good.substr(0, good.size() - 1), E::Malformed },
        { "only the header", "bplist00", E::Malformed },
        { "unknown version", "bplist01" + good.substr(8), E::Malformed },
        { "zero offset size", withTrailerByte(good, 6, 0), E::Malformed },
        { "zero ref size", withTrailerByte(good, 7, 0), E::Malformed },
        { "no objects", withTrailerByte(withTrailerByte(good, 15, 0), 14, 0), E::Malformed },
        { "top object out of range", withTrailerByte(good, 23, 100), E::Malformed },
        { "offset table out of range", withTrailerByte(good, 31, static_cast<char>(0xF0)), E::Malformed },
        { "object offset out of range", binaryPlist({ chars({ 0x09 }) }).replace(9, 2, chars({ 0x7F, 0x00 })), E::Malformed },
        { "object offset into header", binaryPlist({ chars({ 0x09 }) }).replace(9, 2, chars({ 0x00, 0x02 })), E::Malformed },
        { "ref out of range", binaryPlist({ chars({ 0xA1, 9 }) }), E::Malformed },
        { "array contains itself", binaryPlist({ chars({ 0xA1, 0 }) }), E::Malformed },
        { "cycle through two", binaryPlist({ chars({ 0xA1, 1 }), chars({ 0xA1, 0 }) }), E::Malformed },
        { "string past its end", binaryPlist({ chars({ 0x5F, 0x10, 0x7F, 'a' }) }), E::Malformed },
        { "array past its end", binaryPlist({ chars({ 0xAF, 0x11, 0x7F, 0xFF }) }), E::Malformed },
        { "bad integer size", binaryPlist({ chars({ 0x17, 1 }) }), E::Malformed },
        { "integer beyond 64 bits",
            binaryPlist({ chars({ 0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 }) }), E::Malformed },
        { "unknown marker", binaryPlist({ chars({ 0x70 }) }), E::Malformed },
        { "key that is no string", binaryPlist({ chars({ 0xD1, 1, 1 }), chars({ 0x09 }) }), E::Malformed },
        { "key holding NUL", binaryPlist({ chars({ 0xD1, 1, 2 }), chars({ 0x52, 'a', 0 }), chars({ 0x09 }) }), E::Malformed },
        { "UTF-16 key holding NUL", binaryPlist({ chars({ 0xD1, 1, 2 }), chars({ 0x61, 0, 0 }), chars({ 0x09 }) }), E::Malformed },
        { "high bytes in ASCII string", binaryPlist({ chars({ 0x52, 0xC3, 0x28 }) }), E::InvalidUtf8 },
        { "deep nesting", deep, E::TooDeep },
        { "shared objects expanding", binaryPlist(doubling), E::TooLarge },
    };
    for (const MalformedCase& c : cases)
        expectRefused(c);
}

TEST(PropertyListTest, FileRoundTripAndAtomicReplace)
{
    TempFolder folder;
    const auto path = folder.path() / "Settings.plist";
    ASSERT_TRUE(PropertyList::writeFile(sampleValue(), path, PropertyListFormat::Binary));
    ::chmod(path.c_str(), 0600);
    // No format is passed, and XML is expected below although the file being replaced is binary:
    // the format comes from the call, not from the old file.
    ASSERT_TRUE(PropertyList::writeFile(Value::dictionary({ { "Version", 2 } }), path));
    PropertyListFormat format {};
    auto read = PropertyList::readFile(path, &format);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, Value::dictionary({ { "Version", 2 } }));
    EXPECT_EQ(format, PropertyListFormat::Xml);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0600u); // the replaced file's mode is kept
}

TEST(PropertyListTest, FailedWriteLosesNothing)
{
    TempFolder folder;
    const auto path = folder.write("Keep.plist", *PropertyList::write(Value::array({ 1 }), PropertyListFormat::Xml));

    // Refused before anything is written.
    EXPECT_FALSE(PropertyList::writeFile(Value::array({ Value() }), path));
    // Fails at the rename: the target is a folder.
    const auto blocker = folder.path() / "Blocked.plist";
    // Made outside PropertyList on purpose: a file cannot be renamed over a directory, so this
    // write gets as far as its last step before it fails.
    std::filesystem::create_directory(blocker);
    EXPECT_FALSE(PropertyList::writeFile(Value::array({ 2 }), blocker));

    EXPECT_EQ(*PropertyList::readFile(path), Value::array({ 1 }));
    EXPECT_TRUE(std::filesystem::is_directory(blocker));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The two entries are Keep.plist and Blocked.plist. A third would be a temporary file that the
    // failed rename left lying about.
    EXPECT_EQ(entries, 2u) << "no temporary file is left behind";
}

TEST(PropertyListTest, OversizedFileIsRefusedUnread)
{
    TempFolder folder;
    const auto path = folder.write("huge.plist", "");
    // One byte over the limit. The file contains nothing but zeros, so the "posix" domain and
    // EFBIG below also show that the size check refused it, not the parser.
    std::filesystem::resize_file(path, PropertyList::maxDocumentSize + 1); // sparse: costs no disk
    auto read = PropertyList::readFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().domain(), "posix");
    EXPECT_EQ(read.error().code(), EFBIG);
}

TEST(PropertyListTest, ReadFileReportsMissingFileAndPath)
{
    TempFolder folder;
    auto read = PropertyList::readFile(folder.path() / "missing.plist");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().domain(), "posix");
    EXPECT_NE(read.error().message().find("missing.plist"), std::string::npos);

    // The document is found but malformed, so this error arises in parsing. Its message has to
    // name the file all the same, as a parser that sees just text could not.
    const auto bad = folder.write("bad.plist", "<plist><dict><key>a</key></dict></plist>");
    read = PropertyList::readFile(bad);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message().find("bad.plist"), std::string::npos);
}

} // namespace
} // namespace platform
