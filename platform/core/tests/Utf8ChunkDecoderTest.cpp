// Piecewise UTF-8 decoding: characters cut by piece boundaries, bytes that are not UTF-8, the end.
#include <platform/core/Utf8ChunkDecoder.h>

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Each piece's text, "<none>" for a piece that gave none, and the end's text last.
std::vector<std::string> decodeAll(const std::vector<std::string>& pieces)
{
    Utf8ChunkDecoder decoder;
    std::vector<std::string> texts;
    for (auto& piece : pieces)
        texts.push_back(decoder.decode(piece).value_or("<none>"));
    texts.push_back(decoder.finish().value_or("<none>"));
    return texts;
}

TEST(Utf8ChunkDecoderTest, PiecesGiveTheirTextWithCutCharactersCompletedByTheNext)
{
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "plain text", { "ab", "c\n" }, { "ab", "c\n", "" } },
        { "two-byte character cut", { "a\xC3", "\xA9z" }, { "a", "\xC3\xA9z", "" } },
        { "three-byte character cut twice", { "\xE2", "\x82", "\xAC!" }, { "", "", "\xE2\x82\xAC!", "" } },
        { "four-byte character cut after three", { "x\xF0\x9F\x98", "\x80" }, { "x", "\xF0\x9F\x98\x80", "" } },
        { "stray continuation byte", { "a\x80", "b" }, { "<none>", "b", "" } },
        { "byte never in UTF-8", { "\xFF", "ok" }, { "<none>", "ok", "" } },
        // A surrogate's second byte is out of range at once: not held back as unfinished.
        { "surrogate start", { "a\xED\xA0" }, { "<none>", "" } },
        { "overlong start", { "\xE0\x80" }, { "<none>", "" } },
        { "stream ends inside a character", { "a\xE2\x82" }, { "a", "<none>" } },
        { "held bytes that the next piece does not complete", { "\xC3", "z" }, { "", "<none>", "" } },
        { "NUL is text", { std::string("a\0b", 3) }, { std::string("a\0b", 3), "" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeAll(c.pieces), c.expected);
    }
}

TEST(Utf8ChunkDecoderTest, TextsOfAllPiecesJoinedAreTheStreamWhateverTheCut)
{
    const std::string stream = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC 100% \xF0\x9F\x98\x80\n";
    for (std::size_t size = 1; size <= 5; ++size) {
        SCOPED_TRACE(size);
        Utf8ChunkDecoder decoder;
        std::string joined;
        for (std::size_t at = 0; at < stream.size(); at += size) {
            auto text = decoder.decode(stream.substr(at, size));
            ASSERT_TRUE(text);
            joined += *text;
        }
        EXPECT_EQ(decoder.finish(), std::string());
        EXPECT_EQ(joined, stream);
    }
}

} // namespace
} // namespace platform
