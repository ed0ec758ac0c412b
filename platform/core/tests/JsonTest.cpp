// JSON: round trips, refusal of malformed text with its offset, values JSON cannot hold.
#include <platform/core/Json.h>

#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(JsonTest, ValuesRoundTrip)
{
    // The values sit at the edges of what survives a round trip. The largest unsigned one, 2^64 -
    // 1, fits neither a signed 64-bit integer nor a double exactly, so it comes back equal only if
    // it is read as an unsigned integer.
    const Value original = Value::dictionary({
        { "text", "Grüße \"quoted\" \\ \n ✓" },
        { "none", Value() },
        { "yes", true },
        { "count", -12 },
        { "smallest", std::numeric_limits<std::int64_t>::min() },
        { "unsigned", Value::unsignedInteger(std::numeric_limits<std::uint64_t>::max()) },
        { "ratio", 0.1 },
        { "whole real", 2.0 },
        { "list", Value::array({ 1, "a", Value::array(), Value::dictionary() }) },
        { "nested", Value::dictionary({ { "deeper", Value::dictionary({ { "leaf", 1 } }) } }) },
    });
    for (int indent : { -1, 2 }) {
        SCOPED_TRACE(indent);
        auto text = Json::write(original, indent);
        ASSERT_TRUE(text) << text.error();
        auto read = Json::parse(*text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, original);
    }
}

TEST(JsonTest, WritesKeysSortedOnOneLine)
{
    // Given as b, a but written as a, b, which makes the text independent of the order of
    // insertion. An empty Value becomes null.
    auto text = Json::write(Value::dictionary({ { "b", 1 }, { "a", Value::array({ true, Value() }) } }));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"a":[true,null],"b":1})");
}

TEST(JsonTest, DuplicateKeysKeepTheLast)
{
    auto read = Json::parse(R"({"a": 1, "a": 2})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, Value::dictionary({ { "a", 2 } }));
}

TEST(JsonTest, MalformedTextIsRefusedWithOffset)
{
    // The offset counts bytes from 0 and is where the parser gave up, which can be the end of the
    // text.
    struct Case {
        const char* name;
        std::string text;
        std::int64_t code;
        std::uint64_t offset;
    };
    // One level more than allowed, with every bracket closed again, so the text is well formed and
    // depth is the sole reason to refuse it.
    std::string deep(Json::maxDepth + 1, '[');
    deep += std::string(Json::maxDepth + 1, ']');
    // In "[1,]" the bytes are [ at 0, 1 at 1, the comma at 2 and ] at 3, so the error is at 3,
    // where a value was due. The truncated text has 11 bytes and fails at its end, 11. In the
    // invalid UTF-8 case \xC3 at 2 opens a two-byte sequence, and \x28 at 3 cannot continue it.
    const Case cases[] = {
        { "empty", "", Json::Malformed, 0 },
        { "not JSON", "hello", Json::Malformed, 0 },
        { "property list", "<plist><true/></plist>", Json::Malformed, 0 },
        { "truncated", R"({"a": [1, 2)", Json::Malformed, 11 },
        { "trailing comma", "[1,]", Json::Malformed, 3 },
        { "text after value", "{} x", Json::Malformed, 3 },
        { "single quotes", "{'a': 1}", Json::Malformed, 1 },
        { "invalid UTF-8", "[\"\xC3\x28\"]", Json::Malformed, 3 },
        { "bad escape", R"(["\q"])", Json::Malformed, 3 },
        { "number too large", "1e400", Json::Malformed, 4 },
        { "deep nesting", deep, Json::TooDeep, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Json::parse(c.text);
        ASSERT_FALSE(read) << "read as " << *read;
        EXPECT_EQ(read.error().domain(), Json::errorDomain);
        EXPECT_EQ(read.error().code(), c.code) << read.error();
        // The offset is checked for malformed text alone; the 0 in the deep nesting case is just a
        // filler.
        if (c.code == Json::Malformed) {
            ASSERT_TRUE(read.error().offset());
            EXPECT_EQ(*read.error().offset(), c.offset) << read.error();
        }
    }
}

TEST(JsonTest, WritingRefusesWhatJsonCannotHold)
{
    // JSON has no form for bytes, dates, infinity or NaN, and its text must be valid UTF-8. The
    // array and the dictionary show that elements and keys are checked too, not just the outermost
    // value.
    const Value cases[] = {
        Value::data(Value::Bytes { 1 }),
        Value(Date(0)),
        Value(std::numeric_limits<double>::infinity()),
        Value::array({ std::numeric_limits<double>::quiet_NaN() }),
        Value("\xFF"),
        Value::dictionary({ { "\xC3\x28", 1 } }),
    };
    for (const Value& value : cases) {
        SCOPED_TRACE(value.describe());
        auto text = Json::write(value);
        // Reading *text is fine here, because the message is built only when the assertion fails,
        // which means that text holds a value.
        ASSERT_FALSE(text) << *text;
        EXPECT_EQ(text.error().code(), Json::Unrepresentable);
    }
}

TEST(JsonTest, FileRoundTrip)
{
    testing::TempFolder folder;
    const auto path = folder.path() / "request.json";
    const Value value = Value::dictionary({ { "id", 7 }, { "tags", Value::array({ "a" }) } });
    ASSERT_TRUE(Json::writeFile(value, path));
    auto read = Json::readFile(path);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, value);

    const auto bad = folder.write("bad.json", "{\"a\": }");
    read = Json::readFile(bad);
    ASSERT_FALSE(read);
    // The parser sees just the text, so readFile() has to add the file's name to the message
    // itself.
    EXPECT_NE(read.error().message().find("bad.json"), std::string::npos);
}

} // namespace
} // namespace platform
