/*
 * Checks Base64 coding at two levels: the functions that fill a caller's buffer, and the utility
 * that keeps a dictionary on disk as an encoded property list. The two helpers size a buffer with
 * the length function, convert into it and hand back a string, so the tests can compare plain
 * values. The file test works in a temporary folder of its own, which it removes as its last step.
 */
#include <booklamp/AppletBase64Utility.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::string encoded(std::string_view bytes)
{
    std::vector<char> buffer(EncodeBase64Length(bytes.size()));
    auto count = EncodeBase64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), buffer.data());
    // The count leaves out the terminating zero, so the buffer needs count + 1 places: "abc" gives
    // a count of 4 and the zero sits at index 4.
    EXPECT_EQ(buffer[static_cast<std::size_t>(count)], '\0');
    return std::string(buffer.data(), static_cast<std::size_t>(count));
}

std::string decoded(std::string_view text)
{
    std::vector<std::uint8_t> buffer(DecodeBase64Length(text.size()));
    auto count = DecodeBase64(text.data(), text.size(), buffer.data());
    EXPECT_EQ(buffer[static_cast<std::size_t>(count)], 0);
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(count));
}

TEST(AppletBase64Utility, BufferFunctions)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"abcdefg", "YWJjZGVmZw=="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encoded(c.bytes), c.text);
        EXPECT_EQ(decoded(c.text), c.bytes);
    }
    // Lengths are upper bounds: 3 bytes need 4 characters and a zero, yet 9 places are reserved.
    // Zero is the answer for a size too large to handle.
    EXPECT_EQ(EncodeBase64Length(0), 5u);
    EXPECT_EQ(EncodeBase64Length(3), 9u);
    EXPECT_EQ(EncodeBase64Length(5000000000u), 0u);
    EXPECT_EQ(DecodeBase64Length(4), 4u);
    EXPECT_EQ(DecodeBase64Length(~0ull), 0u);
    EXPECT_EQ(EncodeBase64(reinterpret_cast<const std::uint8_t*>("a"), 1, nullptr), 0);
    EXPECT_EQ(DecodeBase64("YQ==", 4, nullptr), 0);
}

TEST(AppletBase64Utility, LineFeedsAndPaddingWhenDecoding)
{
    // 100 bytes encode to 136 characters, so the wrapped lines hold 64, 64 and 8.
    std::string bytes(100, 'q');
    std::string text = encoded(bytes);
    std::string wrapped;
    for (std::size_t i = 0; i < text.size(); i += 64)
        wrapped += text.substr(i, 64) + "\n";
    EXPECT_EQ(decoded(wrapped), bytes);
    // Decoding ends at the first padding; the valid group after it is dropped.
    EXPECT_EQ(decoded("YQ==YWJj"), "a");
}

TEST(AppletBase64Utility, DictionaryFilesRoundTrip)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "booklamp-base64-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so the folder path may be taken from the pattern
    // only afterwards.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    std::filesystem::path folder = pattern;
    auto path = (folder / "usage.plist").string();
    auto dictionary = platform::Value::dictionary({{"OpegCount", 3}, {"Name", "M 100"}});
    ASSERT_TRUE(AppletBase64Utility::encodeDictionary(dictionary, path));
    EXPECT_EQ(AppletBase64Utility::decodeDictionaryFromFilePath(path), dictionary);
    auto text = AppletBase64Utility::decodeStringFromFilePath(path);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<key>OpegCount</key>"), std::string::npos);

    const struct {
        std::string name;
        std::string contents;
    } bad[] = {
        {"empty", ""},
        {"not_base64", "!!!!"},
        {"not_plist", "bm90IGEgcGxpc3Q="},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before they are decoded.
        std::ofstream(folder / c.name) << c.contents;
        EXPECT_TRUE(AppletBase64Utility::decodeDictionaryFromFilePath((folder / c.name).string()).isNull());
    }
    platform::Error error;
    EXPECT_TRUE(AppletBase64Utility::decodeDictionaryFromFilePath((folder / "missing").string(), &error).isNull());
    EXPECT_FALSE(error.domain().empty());
    EXPECT_FALSE(AppletBase64Utility::encodeDictionary(dictionary, ""));
    std::filesystem::remove_all(folder);
}

} // namespace
