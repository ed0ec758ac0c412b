/*
 * Checks Base64 against small tables: encoding and decoding must be inverse for each padding
 * length, and decoding must tolerate foreign characters and end at the first padding.
 */
#include <platform/core/Base64.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::literals;

TEST(Base64, EncodesWithPadding)
{
    // The last entry needs its sv suffix: it ends in a NUL byte, which a length taken from a C
    // string would drop.
    const struct {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
        {"\xff\xfe\x00"sv, "//4A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view bytes = c.bytes;
        EXPECT_EQ(Base64::encode(bytes), c.text);
        auto back = Base64::decode(c.text);
        EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
    }
}

TEST(Base64, DecodingSkipsForeignCharactersAndStopsAtPadding)
{
    // A lone "Y" carries 6 bits, too few for a byte, so nothing comes out.
    const struct {
        std::string_view text;
        std::string_view bytes;
    } cases[] = {
        {"YW\nJj\r\n", "abc"},
        {"Y W J j", "abc"},
        {"YQ==YWJj", "a"},
        {"YWI=\n", "ab"},
        {"Y", ""},
        {"!!*", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto bytes = Base64::decode(c.text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }
}

} // namespace
} // namespace platform
