// The resource decompressor: code construction, hand-made streams and round trips with the
// resource tools' encoder.
#include <Decompressor.h>
#include <MemManager.h>
#include <QrvStatus.h>

#include <halftone/tools/ResourceEncoder.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

using stipplex::tools::Bytes;
using stipplex::tools::ResourceEncoder;
using stipplex::tools::StreamWriter;

namespace {

// Owns one decompressor state for its lifetime, so several unpack() calls in a row run on the same
// state. The memory block belongs to the base class and is still there when the destructor hands
// the state back.
struct Decoder : MemoryScope {
    Decoder()
    {
        EXPECT_EQ(QRVDeCompNew(&state, memory), QRV_OK);
    }
    ~Decoder()
    {
        EXPECT_EQ(QRVDeCompDelete(state, memory), QRV_OK);
    }
    int32_t unpack(const Bytes& resource, Bytes& out)
    {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        int32_t code = QRVDeComp(state, resource.data(), static_cast<uint32_t>(resource.size()), &data,
            &length, memory);
        // The result is copied because `data` points to memory the caller does not own. On an
        // error `out` keeps what it held.
        if (code == QRV_OK)
            out.assign(data, data + length);
        return code;
    }
    DecompCommonInfo* state = nullptr;
};

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Wraps a stream written symbol by symbol, for sequences the encoder need not produce. `expanded`
// is the length the stream claims, and it may differ from what the symbols give.
Bytes handMade(uint32_t expanded, void (*write)(StreamWriter&))
{
    StreamWriter writer(expanded);
    write(writer);
    return ResourceEncoder::container(writer.finish(), kContainerPlain);
}

} // namespace

TEST(Decompressor, StartCodeGivesEightBitsToTheFirst120SortedSymbols)
{
    auto state = std::make_unique<DecompCommonInfo>();
    // makecode_r is called here without QRVDeCompNew, so the state has to be cleared and given its
    // counts by hand.
    std::memset(state.get(), 0, sizeof(DecompCommonInfo));
    for (int32_t& count : state->count)
        count = 1;
    makecode_r(state.get());
    for (int s = 0; s < kDecompSymbols; ++s) {
        SCOPED_TRACE(s);
        // With 392 equal counts, 120 codes of 8 bits and 272 of 9 bits fill the code space
        // exactly: in the 4096-entry table they take 120 * 16 + 272 * 8 = 4096 slots. Any other
        // split would leave a gap or overlap.
        EXPECT_EQ(state->codeLength[s], s < 120 ? 8 : 9);
    }
    EXPECT_EQ(state->decodeTable[0], 0);
    EXPECT_EQ(state->decodeTable[4095], 391);
    EXPECT_EQ(state->counter, kDecompSymbols);
}

TEST(Decompressor, RoundTripsInputsOfEveryShape)
{
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes random(70000);
    for (uint8_t& b : random)
        b = static_cast<uint8_t>(rng());
    Bytes skewed(50000);
    // About six bytes in seven are between 0 and 3. The counts drift far from the even start, and
    // the codes have to be rebuilt many times on the way.
    for (uint8_t& b : skewed)
        b = static_cast<uint8_t>(rng() % 7 == 0 ? rng() : rng() % 4);
    Bytes ramp(40000);
    // Each value lasts 97 bytes, and the pattern starts again after 256 * 97 = 24832 bytes, so the
    // second pass can refer far back.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(i / 97);
    struct Case {
        const char* name;
        Bytes input;
    } cases[] = {
        {"one byte", {42}},
        {"text", bytesOf("the print mode table // 900 and the print mode table again")},
        {"long run", Bytes(20000, 0xEE)},
        {"random", random},
        {"skewed, many rebuilds", skewed},
        {"ramp, far references", ramp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoder decoder;
        Bytes out;
        ASSERT_EQ(decoder.unpack(ResourceEncoder::compress(c.input), out), QRV_OK);
        EXPECT_EQ(out, c.input);
    }
}

TEST(Decompressor, HandMadeStreamsFollowTheReferenceRules)
{
    struct Case {
        const char* name;
        uint32_t expanded;
        void (*write)(StreamWriter&);
        Bytes expected;
    } cases[] = {
        {"first reference with repeat classes copies 3 bytes from distance 1", 4,
            [](StreamWriter& w) { w.literal('A'); w.referenceClasses(0, 0, 0, 0); }, bytesOf("AAAA")},
        {"reference before the first byte reads the cleared window", 3,
            [](StreamWriter& w) { w.referenceClasses(3, 1, 1, 0); }, Bytes(3, 0)},
        {"reference longer than what remains is cut", 5,
            [](StreamWriter& w) { w.literal('x'); w.referenceClasses(1, 0, 8, 100); }, bytesOf("xxxxx")},
        {"repeat classes reuse the last distance and length", 10,
            [](StreamWriter& w) {
                // Each copy is longer than its distance, so it reads bytes it has just written:
                // from "ab", four bytes at distance 2 give "abab". Twice that plus the two
                // literals make the 10 bytes claimed.
                w.literal('a'); w.literal('b');
                w.referenceClasses(2, 0, 2, 0);   // distance 2, length value 2: 4 bytes
                w.referenceClasses(0, 0, 0, 0);   // again distance 2, 4 bytes
            },
            bytesOf("ababababab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoder decoder;
        Bytes out;
        ASSERT_EQ(decoder.unpack(handMade(c.expanded, c.write), out), QRV_OK);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Decompressor, RefusesBrokenContainers)
{
    Bytes good = ResourceEncoder::compress(bytesOf("abcabcabcabc"));
    Bytes zeroLength = good;
    // The stream starts at byte 12 with the expanded length in its first four bytes; only that
    // field is cleared.
    std::memset(zeroLength.data() + 12, 0, 4);
    Bytes codedPastEnd = good;
    // The coded length starts at byte 8, low byte first. The resource holds size - 12 bytes after
    // its header, so size - 11 claims exactly one too many.
    codedPastEnd[8] = static_cast<uint8_t>(good.size() - 11);
    Bytes headerOnly(good.begin(), good.begin() + 12);
    Bytes shortStream = ResourceEncoder::container(Bytes{5, 0, 0}, kContainerPlain);
    // A five-byte stream that claims a megabyte: more than any stream of its length can give.
    Bytes inflated = ResourceEncoder::container(Bytes{0, 0, 16, 0, 0}, kContainerPlain);
    struct Case {
        const char* name;
        Bytes resource;
    } cases[] = {
        {"abort symbol", handMade(8, [](StreamWriter& w) { w.literal('q'); w.abort(); })},
        {"expanded length 0", zeroLength},
        {"coded length beyond the resource", codedPastEnd},
        {"no room for the lengths", headerOnly},
        {"coded stream shorter than its first word", shortStream},
        {"expanded length beyond what the stream can hold", inflated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoder decoder;
        Bytes out;
        EXPECT_EQ(decoder.unpack(c.resource, out), QRV_ERR_CONTAINER);
    }
}

TEST(Decompressor, ResourcesWithoutTheMagicAreUsedAsStored)
{
    // Seven bytes of the magic match and the eighth does not, so comparing only part of it would
    // take this for a container. The 24 bytes leave room for a full header, so length cannot be
    // what decides.
    Bytes almost(kContainerMagic, kContainerMagic + 7);
    almost.push_back(0xBB);
    almost.resize(24, 1);
    for (const Bytes& resource : {bytesOf("plain table text"), almost, Bytes{0x7A}}) {
        Decoder decoder;
        Bytes out;
        ASSERT_EQ(decoder.unpack(resource, out), QRV_OK);
        EXPECT_EQ(out, resource);
    }
}

TEST(Decompressor, OutputFullFailsTheDecoding)
{
    Bytes stream = ResourceEncoder::encodeStream(bytesOf("0123456789"));
    Decoder decoder;
    uint8_t out[4];
    // Running out of room returns 0 and not the four bytes that fit, so a short result cannot be
    // mistaken for a whole one. The next call decodes the same stream with the same state, so a
    // failure does not spoil it.
    EXPECT_EQ(QRVDecompress(stream.data(), static_cast<uint32_t>(stream.size()), out, sizeof(out), decoder.state), 0u);
    uint8_t big[16];
    EXPECT_EQ(QRVDecompress(stream.data(), static_cast<uint32_t>(stream.size()), big, sizeof(big), decoder.state), 10u);
    // Three bytes cannot even hold the expanded length.
    EXPECT_EQ(QRVDecompress(stream.data(), 3, big, sizeof(big), decoder.state), 0u);
}

// The encoder coded the second text on its own, from the starting model. Counts, codes or window
// contents left over from the 9000 bytes before it would make the decoder read other symbols.
TEST(Decompressor, SecondResourceStartsFromAFreshModel)
{
    Bytes first(9000);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i * 7 % 13);
    Bytes second = bytesOf("a short second resource, decoded after a long first one");
    Decoder decoder;
    Bytes out;
    ASSERT_EQ(decoder.unpack(ResourceEncoder::compress(first), out), QRV_OK);
    ASSERT_EQ(decoder.unpack(ResourceEncoder::compress(second), out), QRV_OK);
    EXPECT_EQ(out, second);
    // The output buffer keeps at least the size of the larger resource and is not shrunk for the
    // smaller one.
    EXPECT_GE(decoder.state->capacity, first.size());
}

TEST(Decompressor, SkewedCountsAreLimitedToTwelveBitCodes)
{
    auto state = std::make_unique<DecompCommonInfo>();
    std::memset(state.get(), 0, sizeof(DecompCommonInfo));
    for (int32_t& count : state->count)
        count = 1;
    // Fibonacci counts make the unlimited tree about 25 levels deep.
    int32_t a = 1, b = 2;
    for (int s = 0; s < 22; ++s) {
        // Symbols 300 to 321 get 2, 3, 5, 8 and so on up to 46368, while the rest stay at 1.
        state->count[300 + s] = b;
        int32_t next = a + b;
        a = b;
        b = next;
    }
    makecode_r(state.get());
    uint32_t kraft = 0;
    for (int s = 0; s < kDecompSymbols; ++s) {
        SCOPED_TRACE(s);
        ASSERT_GE(state->codeLength[s], 1);
        ASSERT_LE(state->codeLength[s], 12);
        // Adds up the code space in units of 1/4096: a 12-bit code takes 1 unit, an 8-bit code 16.
        // A sum of exactly 4096 means that the shortened codes are still complete, with no bit
        // pattern unused or claimed twice.
        kraft += 1u << (12 - state->codeLength[s]);
    }
    EXPECT_EQ(kraft, 4096u);
    // Symbol 321 has the highest count and symbol 0 the lowest, so limiting the lengths must not
    // turn their order round.
    EXPECT_LE(state->codeLength[321], state->codeLength[0]);
    int entries[kDecompSymbols] = {};
    // Each symbol must own as many slots as its length leaves free: a 5-bit code fills 1 << 7 =
    // 128 of them, so the next 12 bits of input find it whatever follows the code.
    for (int32_t symbol : state->decodeTable)
        ++entries[symbol];
    for (int s = 0; s < kDecompSymbols; ++s)
        EXPECT_EQ(entries[s], 1 << (12 - state->codeLength[s])) << s;
}
