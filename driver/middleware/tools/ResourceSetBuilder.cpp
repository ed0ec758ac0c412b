// Synthetic resource sets for the middleware.
#include "ResourceSetBuilder.h"

#include <algorithm>
#include <string>

namespace linewright {

namespace {

constexpr int kMaskSourceValues = 6657;
constexpr int kPermutationStart = 5121;

// Print-mode parameter rows shared by the presets: row 0 prints bands of 16 rasters, row 1
// interleaves 15 nozzles at a pitch of two rasters, row 2 prints every raster in two passes
// through complementary masks.
std::vector<ResourceValues> modeParamRows()
{
    ModeParamRow band;
    band.a = 16;
    band.headerPasses = 0;
    ModeParamRow interleave;
    interleave.a = 15;
    interleave.headerFeed = 0;
    interleave.footerFeed = -4;
    ModeParamRow twoPass;
    twoPass.a = 8;
    twoPass.b = 8;
    twoPass.headerFeed = 1;
    twoPass.headerMask = 1;
    twoPass.weaveMask = 1;
    twoPass.footerFeed = -4;
    twoPass.footerMask = 1;
    return {band.values(), interleave.values(), twoPass.values()};
}

} // namespace

ResourceValues ModeKeyRow::values() const
{
    return {paper, hResolution, vResolution, weave, pageKey, modeIndex, dotSize, bitsKey, pitchDivisor, second,
        modeByte, flagsKey, extMono};
}

ResourceValues ModeKeyRow1::values() const
{
    return {paper, hResolution, vResolution, weave, pageKey, bitsKey, flag16Key, 0, 0, requiredLine};
}

ResourceValues RequiredModeLine::values() const
{
    return {modeIndex, modeIndexWithFlags, second, modeIndexTwoHeader, pitchDivisor, 0, 0, 0, commandSetRow,
        dotSizeRow, extMono};
}

ResourceValues ModeParamRow::values() const
{
    return {a, b, c, d, headerFeed, headerMask, weaveFeed, weaveMask, footerFeed, footerMask, footerRule,
        passesGiven, e, interleaveOverride, weaveRule, headerPasses};
}

ResourceSetBuilder& ResourceSetBuilder::set(int number, ResourceValues values)
{
    m_rawResources.erase(number);
    m_resources[number] = std::move(values);
    return *this;
}

ResourceSetBuilder& ResourceSetBuilder::setBytes(int number, std::vector<uint8_t> bytes)
{
    m_resources.erase(number);
    m_rawResources[number] = std::move(bytes);
    return *this;
}

ResourceSetBuilder& ResourceSetBuilder::remove(int number)
{
    m_resources.erase(number);
    m_rawResources.erase(number);
    return *this;
}

platform::Value ResourceSetBuilder::dictionary() const
{
    platform::Value dictionary = platform::Value::dictionary();
    for (const auto& [number, values] : m_resources)
        dictionary.set(std::to_string(number), platform::Value::data(encode(values)));
    for (const auto& [number, bytes] : m_rawResources)
        dictionary.set(std::to_string(number), platform::Value::data(bytes));
    return dictionary;
}

std::vector<uint8_t> ResourceSetBuilder::encode(const ResourceValues& values)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size() * 2);
    for (int16_t value : values) {
        const auto word = static_cast<uint16_t>(value);
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    }
    return bytes;
}

ResourceValues ResourceSetBuilder::counted(const ResourceValues& values)
{
    ResourceValues out{static_cast<int16_t>(values.size())};
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

ResourceValues ResourceSetBuilder::countedRows(const std::vector<ResourceValues>& rows)
{
    ResourceValues out{static_cast<int16_t>(rows.size())};
    for (const ResourceValues& row : rows)
        out.insert(out.end(), row.begin(), row.end());
    return out;
}

ResourceValues ResourceSetBuilder::widthRows(const std::vector<ResourceValues>& rows)
{
    size_t width = 0;
    for (const ResourceValues& row : rows)
        width = std::max(width, row.size());
    ResourceValues out{static_cast<int16_t>(width)};
    for (ResourceValues row : rows) {
        row.resize(width, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

ResourceValues ResourceSetBuilder::patternTable(const std::vector<PatternEntry>& entries)
{
    ResourceValues out{static_cast<int16_t>(entries.size())};
    for (const PatternEntry& entry : entries) {
        out.push_back(entry.number);
        out.push_back(static_cast<int16_t>(entry.values.size()));
        out.insert(out.end(), entry.values.begin(), entry.values.end());
    }
    return out;
}

ResourceValues ResourceSetBuilder::qualityTable(const std::vector<QualityEntry>& entries)
{
    ResourceValues out{static_cast<int16_t>(entries.size())};
    for (const QualityEntry& entry : entries) {
        out.push_back(entry.key);
        out.push_back(entry.kind);
        out.push_back(static_cast<int16_t>(entry.values.size()));
        out.insert(out.end(), entry.values.begin(), entry.values.end());
    }
    return out;
}

ResourceValues ResourceSetBuilder::sixPhaseBlocks(
    const std::vector<std::pair<int16_t, std::vector<ResourceValues>>>& blocks)
{
    constexpr int16_t kEntryValues = 15;
    ResourceValues out;
    for (const auto& [key, phases] : blocks) {
        out.push_back(key);
        out.push_back(static_cast<int16_t>(phases.size()));
        out.push_back(kEntryValues);
        for (ResourceValues phase : phases) {
            phase.resize(kEntryValues, 0);
            out.insert(out.end(), phase.begin(), phase.end());
        }
    }
    out.push_back(-1);
    return out;
}

ResourceValues ResourceSetBuilder::maskSource(int bitsPerPixel)
{
    // Tables for an interleave P pack the dots of one column phase (pixel k with k mod P equal
    // to the row's phase) of a byte into the column's slot of the output byte, so that P input
    // bytes make one output byte whose dots lie P columns apart. The one-column blocks keep the
    // row's dots in place; as they double as row permutations they are idempotent.
    const int bits = bitsPerPixel == 2 ? 2 : 1;
    const int pixels = 8 / bits;
    const int pixelMask = (1 << bits) - 1;
    auto pixel = [&](int byte, int k) { return (byte >> (8 - bits * (k + 1))) & pixelMask; };
    auto place = [&](int value, int k) { return value << (8 - bits * (k + 1)); };
    ResourceValues out(kMaskSourceValues, 0);
    auto packed = [&](int start, int p, auto phaseOfRow) {
        const int perByte = pixels / p;
        for (int r = 0; r < p; ++r)
            for (int c = 0; c < p; ++c)
                for (int byte = 0; byte < 256; ++byte) {
                    int value = 0;
                    for (int i = 0; i < perByte; ++i)
                        value |= place(pixel(byte, i * p + phaseOfRow(r)), c * perByte + i);
                    out[start + (r * p + c) * 256 + byte] = static_cast<int16_t>(value);
                }
    };
    auto kept = [&](int start, int rows, auto phaseOfRow) {
        for (int r = 0; r < rows; ++r)
            for (int byte = 0; byte < 256; ++byte) {
                int value = 0;
                for (int k = 0; k < pixels; ++k)
                    if (k % rows == phaseOfRow(r))
                        value |= place(pixel(byte, k), k);
                out[start + r * 256 + byte] = static_cast<int16_t>(value);
            }
    };
    // Row 0 of two passes prints the odd columns (codes 0x5555, 0x3333), row 1 the even ones;
    // of four passes, row r prints columns 3 - r mod 4 (0x1111 the fourth of every four).
    packed(1, 2, [](int r) { return 1 - r; });
    packed(1025, 4, [](int r) { return 3 - r; });
    kept(kPermutationStart, 2, [](int r) { return 1 - r; });
    kept(5633, 4, [](int r) { return 3 - r; });
    return out;
}

ResourceSetBuilder ResourceSetBuilder::common()
{
    ResourceSetBuilder set;
    // Threshold, top, bottom (normal and extended page), value 4, two-header top, first printable
    // offset, table layout, no head colour row.
    set.set(1000, driverValues({-3, 0, 0, 0, 1, 0, 0, 0, -1}));

    // Colour command form 0, no carriage return, left offset split, one head, short positions,
    // print-mode command 5 once per page.
    set.set(1014, counted({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    set.set(1010, widthRows(modeParamRows()));
    set.set(1011, patternTable({{0, {1, 15}}, {1, {8}}}));
    set.set(1012, patternTable({{1, {0x55, 0xAA}}}));
    set.set(1013, widthRows({{8, 0, 0, 0, -1, -1, -200, -1}}));
    set.set(1015, qualityTable({{1000, -1, {0, 1, 2, 0, 1}}}));
    set.set(1016, qualityTable({{1000, -1, {-1, -1, -1, -1, -1}}}));
    set.set(1018, widthRows({{360, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    set.set(1020, maskSource(1));
    set.set(1021, maskSource(2));
    // Layout 1 tables and their lines, for configurations that select layout 1 in resource 1000.
    set.set(1004, countedRows({ModeKeyRow1{}.values()}));
    set.set(1005, countedRows({ModeKeyRow1{}.values()}));
    set.set(1006, widthRows({RequiredModeLine{}.values()}));
    set.set(1007, widthRows({{1, 0}, {0, 0x10}}));
    return set;
}

ResourceSetBuilder ResourceSetBuilder::withKeyRow(const ModeKeyRow& row)
{
    ResourceSetBuilder set = common();
    const ResourceValues keys = countedRows({row.values()});
    for (int table : {1001, 1002, 1003})
        set.set(table, keys);
    set.config().hResolution = static_cast<uint16_t>(row.hResolution);
    set.config().vResolution = static_cast<uint16_t>(row.vResolution);
    if (row.weave == 1)
        set.config().initFlags = 1u << 4;
    return set;
}

ResourceSetBuilder ResourceSetBuilder::bandPrinting()
{
    return withKeyRow(ModeKeyRow{});
}

// A weaving mode at 720 x 720 with the given index, nozzle spacing and command bytes.
static ModeKeyRow weavingRow(int16_t index, int16_t pitchDivisor, int16_t dotSize)
{
    ModeKeyRow row;
    row.hResolution = 720;
    row.vResolution = 720;
    row.weave = 1;
    row.modeIndex = index;
    row.pitchDivisor = pitchDivisor;
    row.dotSize = dotSize;
    row.modeByte = index;
    return row;
}

ResourceSetBuilder ResourceSetBuilder::interleaved()
{
    return withKeyRow(weavingRow(1, 360, 0x11));
}

ResourceSetBuilder ResourceSetBuilder::interleavedFixedDot()
{
    // Dot size 1: a fixed dot (0x10 and above are the variable sizes of two bits a dot).
    ResourceSetBuilder set = withKeyRow(weavingRow(1, 360, 0x01));
    set.set(1014, counted({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
    return set;
}

ResourceSetBuilder ResourceSetBuilder::twoPassMasked()
{
    ResourceSetBuilder set = withKeyRow(weavingRow(2, 720, 0x12));
    // The first header pass starts eight rasters above the page: a top margin of 4/360 inch
    // leaves the paper room to reach it.
    set.set(1000, driverValues({-3, 4, 0, 0, 1, 0, 0, 0, -1}));
    return set;
}

bool ResourceSetBuilder::preset(std::string_view name, ResourceSetBuilder* set)
{
    if (name == "band")
        *set = bandPrinting();
    else if (name == "interleaved")
        *set = interleaved();
    else if (name == "interleaved-fixed-dot")
        *set = interleavedFixedDot();
    else if (name == "two-pass")
        *set = twoPassMasked();
    else
        return false;
    return true;
}

} // namespace linewright
