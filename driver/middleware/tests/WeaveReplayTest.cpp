// Planes written into the middleware come back out of the replayed command stream exactly:
// every dot once, in all three synthetic modes, through flushes, restarts and output failures.
#include "FbRecords.h"

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>
#include <SyntheticPage.h>
#include <TestHost.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace linewright {
namespace {

constexpr int kInputs = 4;
// Colour command codes of planes 0 to 3, and the input plane each takes (colour definition 1).
constexpr std::array<int, kInputs> kColourOfPlane{0, 2, 1, 4};
// Output plane 0 takes input plane 3, and planes 1 to 3 take inputs 0 to 2. A comparison must
// therefore look up the replayed plane and the input plane through separate tables with the same
// index.
constexpr std::array<int, kInputs> kInputOfPlane{3, 0, 1, 2};

using Page = SyntheticPage;

// Tests that need pages with different content pass different seeds; the dimensions come from the
// preset.
Page gradient(const PresetConfig& config, int seed = 0)
{
    return SyntheticPage::gradient(config, seed);
}

// Sends rasters first to first + count - 1 as one block. The plane pointers are moved to row
// first, because the block carries its own raster number and its data starts at that row. Planes
// from kInputs on stay null. With wait 0 a full buffer refuses the write instead of being drained.
int32_t writeRasters(TestHost& host, const Page& page, int first, int count, int32_t wait = 1)
{
    INPUT_RASTER_2 block{};
    block.dataBytes = static_cast<uint32_t>(page.bytes);
    block.firstRaster = static_cast<uint32_t>(first);
    block.rasterCount = static_cast<uint32_t>(count);
    for (int k = 0; k < kInputs; ++k)
        block.planes[k] = page.planes[k].data() + static_cast<size_t>(first) * page.bytes;
    const FB_WRITE_REC record{1, 0, &block};
    return host.api().FbWrite2(host.handle(), &record, 0, wait, 0);
}

int32_t writePage(TestHost& host, const Page& page, int blockRasters = 8)
{
    // The last block is cut to the rows that remain, so no read goes past the planes. The first
    // refused block ends the writing, and its status stays in the handle for the test to examine.
    for (int y = 0; y < page.height; y += blockRasters)
        if (!writeRasters(host, page, y, std::min(blockRasters, page.height - y)))
            return 0;
    return 1;
}

// A null record is accepted here because the flush argument is 1; without it the same call is
// refused.
int32_t flush(TestHost& host)
{
    return host.api().FbWrite2(host.handle(), nullptr, 1, 1, 0);
}

// The page supplies only the width and height of the replay area. Its dots are not used, so pages
// of equal size can stand in for each other.
ReplayResult replay(const TestHost& host, const Page& page, const PresetConfig&)
{
    return EclReplayer::replayHost(host, page.width, page.height);
}

// Counts the pixels where the replayed page differs from the input; 0 means every dot once.
int differences(const std::map<int32_t, ReplayPlane>& replayed, const Page& page)
{
    int wrong = 0;
    for (int j = 0; j < kInputs; ++j) {
        // A colour that was never printed has no entry in the map. It counts as 0 dots everywhere,
        // which is right for an empty input plane and an error at each dot of any other.
        const auto found = replayed.find(kColourOfPlane[j]);
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const int expected = page.dot(kInputOfPlane[j], x, y) ? 1 : 0;
                const int got = found == replayed.end() ? 0 : found->second.at(x, y);
                // at gives the number of dots printed at a position, so a dot printed twice is as
                // wrong as a missing one. Every difference is counted, but only the first three
                // are reported one by one to keep a failure readable.
                if (got != expected && ++wrong <= 3)
                    ADD_FAILURE() << "plane " << j << " at " << x << "," << y << ": " << got << " dots, expected "
                                  << expected;
            }
    }
    return wrong;
}

struct Mode {
    const char* name;
    ResourceSetBuilder set;
};

// The sets are built anew on each call, so a test may change the configuration of its own modes
// without affecting another test.
std::vector<Mode> modes()
{
    return {{"band", ResourceSetBuilder::bandPrinting()}, {"interleaved", ResourceSetBuilder::interleaved()},
        {"two-pass", ResourceSetBuilder::twoPassMasked()}};
}

TEST(LinewrightWeave, ReplayEqualsInputInEveryMode)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        TestHost host(mode.set);
        ASSERT_EQ(host.loadError(), "");
        ASSERT_EQ(host.init(), 1);
        const Page page = gradient(mode.set.config());
        ASSERT_EQ(writePage(host, page), 1);
        ASSERT_EQ(flush(host), 1);
        const ReplayResult result = replay(host, page, mode.set.config());
        EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
        // An ASSERT leaves the test at once, which protects the access to pages[0] below.
        ASSERT_FALSE(result.pages.empty());
        EXPECT_EQ(differences(result.pages[0], page), 0);
    }
}

TEST(LinewrightWeave, BlockSizesDoNotChangeTheOutput)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        const Page page = gradient(mode.set.config(), 1);
        std::vector<uint8_t> reference;
        // The run with one raster a block supplies the reference for the other two. Comparing the
        // raw streams is stricter than comparing replayed dots, since it also requires the same
        // commands in the same order.
        for (int blockRasters : {1, 7, 200}) {
            TestHost host(mode.set);
            ASSERT_EQ(host.init(), 1);
            ASSERT_EQ(writePage(host, page, blockRasters), 1);
            ASSERT_EQ(flush(host), 1);
            if (reference.empty())
                reference = host.stream();
            else
                EXPECT_EQ(host.stream(), reference) << blockRasters << " rasters a block";
        }
    }
}

TEST(LinewrightWeave, FlushDrainsEveryBufferedRaster)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        TestHost host(mode.set);
        ASSERT_EQ(host.init(), 1);
        const Page page = gradient(mode.set.config());
        // Fewer rasters than the buffers hold: nothing is printed before the flush.
        ASSERT_EQ(writeRasters(host, page, 0, 10), 1);
        EXPECT_TRUE(host.commands().empty());
        ASSERT_EQ(flush(host), 1);
        // Only rows 0 to 9 were written, so the expected page is blank from row 10 on. differences
        // then reports dots lost from the buffered rows as well as dots printed below them.
        Page partial = page;
        for (auto& plane : partial.planes)
            std::fill(plane.begin() + 10 * page.bytes, plane.end(), 0);
        const ReplayResult result = replay(host, partial, mode.set.config());
        EXPECT_EQ(differences(result.pages[0], partial), 0);
    }
}

TEST(LinewrightWeave, RestartAfterFlushPrintsASecondPage)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        const ResourceSetBuilder& set = mode.set;
        TestHost host(set);
        ASSERT_EQ(host.init(), 1);  // no page-mode flag: restart and form feed after each flush
        const Page first = gradient(set.config(), 0);
        // The different seed matters: with equal pages, a second page that repeated the first
        // one's data would pass.
        const Page second = gradient(set.config(), 5);
        ASSERT_EQ(writePage(host, first), 1);
        ASSERT_EQ(flush(host), 1);
        ASSERT_EQ(writePage(host, second), 1);
        ASSERT_EQ(flush(host), 1);
        const ReplayResult result = replay(host, first, set.config());
        // The form feed after the second page opens a third, which is why the count is 3.
        ASSERT_EQ(result.pages.size(), 3u);  // two pages, each ended by a form feed
        EXPECT_EQ(differences(result.pages[0], first), 0);
        EXPECT_EQ(differences(result.pages[1], second), 0);
    }
}

TEST(LinewrightWeave, RefusedOutputStopsWithStatus7AndKeepsTheRasters)
{
    for (const Mode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        TestHost host(mode.set);
        ASSERT_EQ(host.init(), 1);
        const Page page = gradient(mode.set.config());
        int calls = 0;
        // The first 39 output calls are accepted and every later one is refused until the reply is
        // replaced. The lambda holds calls by reference.
        host.setReply([&](const FB_OUTPUT_REC&) { return ++calls >= 40 ? 1 : 0; });
        // The refusal may come while the page is written or only in the flush, depending on how
        // much the mode buffers. The flush is skipped after a failed write so that ok keeps the
        // first failure.
        int32_t ok = writePage(host, page);
        if (ok)
            ok = flush(host);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(host.handle()->status, 7);
        // The refused pass is still buffered: taking output again, a flush completes the page.
        host.setReply({});
        // lastRasterStored is a zero-based raster number, so adding 1 gives the number of rows
        // held. The write stopped early, and rows beyond these never reached the middleware, so
        // they are blanked in the expected page.
        const int stored = host.handle()->lastRasterStored + 1;
        ASSERT_EQ(flush(host), 1);
        Page partial = page;
        for (auto& plane : partial.planes)
            std::fill(plane.begin() + static_cast<ptrdiff_t>(stored) * page.bytes, plane.end(), 0);
        const ReplayResult result = replay(host, partial, mode.set.config());
        ASSERT_FALSE(result.pages.empty());
        // Only missing dots count here. Rows accepted before the refusal can be sent again with
        // the repeated pass, so a position may hold more than one dot, and differences would be
        // too strict.
        int missing = 0;
        for (int j = 0; j < kInputs; ++j)
            for (int y = 0; y < partial.height; ++y)
                for (int x = 0; x < partial.width; ++x)
                    if (partial.dot(kInputOfPlane[j], x, y) && result.pages[0].at(kColourOfPlane[j]).at(x, y) == 0)
                        ++missing;
        EXPECT_EQ(missing, 0);
    }
}

// At 1440 x 720 a pass of the two-pass weave prints every other 1/1440 column: positions and
// the weave's odd-column offset share the fine command's unit, so every dot lands in its column.
TEST(LinewrightWeave, APageAt1440By720ReplaysExactly)
{
    ModeKeyRow row;
    row.hResolution = 1440;
    row.vResolution = 720;
    row.weave = 1;
    row.modeIndex = row.modeByte = 2;
    row.pitchDivisor = 720;
    row.dotSize = 0x12;
    ResourceSetBuilder set = ResourceSetBuilder::withKeyRow(row);
    // Resource 1000 comes from the two-pass preset, so the set made from the key row uses that
    // preset's table.
    set.set(1000, ResourceSetBuilder::twoPassMasked().get(1000));
    // The order matters: set is shared by both rounds and the flag for two bits is never cleared,
    // so the one-bit round has to come first.
    for (int32_t bits : {1, 2}) {
        SCOPED_TRACE(std::to_string(bits) + " bits a pixel");
        if (bits == 2)
            set.config().initFlags |= 1u << 7;
        TestHost host(set);
        ASSERT_EQ(host.loadError(), "");
        ASSERT_EQ(host.init(), 1);
        const Page page = gradient(set.config(), 3);
        ASSERT_EQ(writePage(host, page), 1);
        ASSERT_EQ(flush(host), 1);
        // The row length in bytes is fixed, so its width in pixels depends on the depth: 90 bytes
        // hold 720 pixels of one bit or 360 of two.
        const int pixels = page.bytes * 8 / bits;
        const ReplayResult result = EclReplayer::replayHost(host, pixels, page.height, bits);
        EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
        ASSERT_FALSE(result.pages.empty());
        int wrong = 0;
        for (int j = 0; j < kInputs; ++j) {
            const auto found = result.pages[0].find(kColourOfPlane[j]);
            // The iterator is used below without another check, so a colour missing from the
            // replay must end the test here.
            ASSERT_NE(found, result.pages[0].end());
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < pixels; ++x) {
                    const uint8_t byte = page.planes[kInputOfPlane[j]][static_cast<size_t>(y) * page.bytes + x * bits / 8];
                    // Pixels are packed from the high bits down. For x = 5 at two bits, the byte
                    // index is 10 / 8 = 1 and the shift is 8 - 2 - 2 = 4, which selects bits 5 and
                    // 4. At one bit it is byte 0 with a shift of 2.
                    const int value = (byte >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
                    const ReplayPlane& plane = found->second;
                    const size_t at = static_cast<size_t>(y) * plane.width + x;
                    // A non-zero pixel must be printed exactly once whatever its value, and a zero
                    // pixel not at all. Checking the count as well as the value catches a dot
                    // repeated with the same value.
                    if (plane.counts[at] != (value ? 1 : 0) || plane.values[at] != value)
                        ++wrong;
                }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A refusal the command stream tolerates (a raster header, any row but a pass's last) still
// loses that row: the write fails with the output status, and the pass stays buffered.
TEST(LinewrightWeave, ARefusedRowInsideAPassFailsTheWrite)
{
    for (const Mode& mode : modes()) {
        for (uint32_t refusedCode : {3u, 4u}) {
            SCOPED_TRACE(std::string(mode.name) + (refusedCode == 3 ? ", first row" : ", raster header"));
            TestHost host(mode.set);
            ASSERT_EQ(host.init(), 1);
            const Page page = gradient(mode.set.config());
            bool refused = false;
            host.setReply([&](const FB_OUTPUT_REC& record) {
                // Only the first record with the chosen code is refused, and everything after it
                // is accepted. The write can therefore fail only if that single refusal is
                // remembered to the end of the pass.
                if (refused || record.code != refusedCode)
                    return 0;
                refused = true;
                return 1;
            });
            int32_t ok = writePage(host, page);
            if (ok)
                ok = flush(host);
            // Without this check, a mode that never sent the chosen code would be reported as a
            // wrong result rather than as a case that was not exercised.
            EXPECT_TRUE(refused);
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(host.handle()->status, FB_STATUS_OUTPUT);
        }
    }
}

} // namespace
} // namespace linewright

namespace linewright {
namespace {

TEST(LinewrightWrite, NullRecordsGapsAndFullBuffers)
{
    TestHost host(ResourceSetBuilder::bandPrinting());
    ASSERT_EQ(host.init(), 1);
    const Page page = gradient(ResourceSetBuilder::bandPrinting().config());
    EXPECT_EQ(host.api().FbWrite2(host.handle(), nullptr, 0, 1, 0), 0);
    ASSERT_EQ(writeRasters(host, page, 0, 3), 1);
    // Five rasters on: the four in between are stored blank first.
    ASSERT_EQ(writeRasters(host, page, 7, 1), 1);
    EXPECT_EQ(host.handle()->lastRasterStored, 7);
    // Index entries are searched by raster number instead of being addressed by it, and free
    // entries are skipped because their raster field need not be current.
    for (int32_t r = 3; r < 7; ++r) {
        const RASTERIDX_REC* entry = nullptr;
        for (int32_t i = 0; i < host.handle()->indexCount; ++i)
            if (!host.handle()->index[i].isFree && host.handle()->index[i].raster == r)
                entry = &host.handle()->index[i];
        ASSERT_NE(entry, nullptr) << r;
        EXPECT_EQ(entry->empty[0], 1) << r;
    }
    // Without wait, a full ring refuses the next raster with status 1.
    ASSERT_EQ(writeRasters(host, page, 8, 8, 0), 1);
    EXPECT_EQ(writeRasters(host, page, 16, 1, 0), 0);
    EXPECT_EQ(host.handle()->status, FB_STATUS_NO_BUFFER);
    // Neither the filling nor the refused write may print anything: with wait 0 no pass is forced
    // out to make room.
    EXPECT_TRUE(host.commands().empty());
    // A flush with a null record drains it.
    EXPECT_EQ(flush(host), 1);
    EXPECT_FALSE(host.commands().empty());
}

TEST(LinewrightWrite, FeedsThatNeverMoveThePaperEndThePage)
{
    ResourceSetBuilder set = ResourceSetBuilder::interleaved();
    set.set(1011, ResourceSetBuilder::patternTable({{0, {0}}, {1, {8}}}));
    // The first row keeps the default parameters. The second is built by a lambda called on the
    // spot, with a weave feed of 0.
    set.set(1010, ResourceSetBuilder::widthRows({ModeParamRow{}.values(),
                      [] {
                          ModeParamRow row;
                          row.a = 15;
                          row.headerFeed = -9;
                          row.weaveFeed = 0;
                          row.footerFeed = -4;
                          return row.values();
                      }()}));
    TestHost host(set);
    ASSERT_EQ(host.init(), 1);
    const Page page = gradient(set.config());
    // The test returns only if the middleware itself ends a sequence of passes that makes no
    // progress. Either call may meet this, so both lead to flushed being 0, and the status shows
    // that the feeds were the cause.
    const int32_t written = writePage(host, page);
    const int32_t flushed = written ? flush(host) : 0;
    EXPECT_EQ(flushed, 0);
    EXPECT_EQ(host.handle()->status, FB_STATUS_PASS_STRUCTURE);
}

// Pixels of two bits: every non-zero pixel of the input is printed once, with its value.
TEST(LinewrightWeave, TwoBitPixelsReplayExactly)
{
    for (Mode mode : modes()) {
        SCOPED_TRACE(mode.name);
        // Bit 7 of initFlags selects two bits a pixel. It is set before the host and the page are
        // made from this configuration, so both work at the same depth.
        mode.set.config().initFlags |= 1u << 7;
        TestHost host(mode.set);
        ASSERT_EQ(host.init(), 1);
        const Page page = gradient(mode.set.config(), 2);
        ASSERT_EQ(writePage(host, page), 1);
        ASSERT_EQ(flush(host), 1);
        const int pixels = page.bytes * 4;
        const ReplayResult result = EclReplayer::replayHost(host, pixels, page.height, 2);
        EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
        int wrong = 0;
        for (int j = 0; j < kInputs; ++j) {
            const auto found = result.pages[0].find(kColourOfPlane[j]);
            ASSERT_NE(found, result.pages[0].end());
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < pixels; ++x) {
                    const uint8_t byte = page.planes[kInputOfPlane[j]][static_cast<size_t>(y) * page.bytes + x / 4];
                    // Four pixels share a byte, the leftmost in the top bits. For x = 6 this reads
                    // byte 1 with a shift of 6 - 2 * 2 = 2, that is bits 3 and 2.
                    const int value = (byte >> (6 - 2 * (x % 4))) & 3;
                    const ReplayPlane& plane = found->second;
                    const size_t at = static_cast<size_t>(y) * plane.width + x;
                    if (plane.counts[at] != (value ? 1 : 0) || plane.values[at] != value)
                        ++wrong;
                }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace linewright
