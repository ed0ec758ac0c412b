// Builds synthetic resource sets 1000 to 1021 for the middleware: each resource is a list of
// signed 16-bit values, encoded big-endian into the host's resource dictionary. Three presets
// give complete, valid sets (band printing without weave, an interleaved mode and a two-pass
// masked mode); the row and table helpers let tests make their own variations.
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace linewright {

using ResourceValues = std::vector<int16_t>;

// The initialisation arguments a preset is meant for.
struct PresetConfig {
    uint32_t colorDef = 1;
    uint16_t hResolution = 360;
    uint16_t vResolution = 360;
    uint32_t paperType = 0;
    uint32_t initFlags = 0;
    uint32_t bytesPerRaster = 64;
    int32_t pageLength = 200;
};

// One row of a layout 0 print-mode key table (resources 1001 to 1003).
struct ModeKeyRow {
    int16_t paper = -1;
    int16_t hResolution = 360;
    int16_t vResolution = 360;
    int16_t weave = 0;
    int16_t pageKey = -1;
    int16_t modeIndex = 0;
    int16_t dotSize = 0x10;
    int16_t bitsKey = -1;
    int16_t pitchDivisor = 0;
    int16_t second = -1;
    int16_t modeByte = 0;
    int16_t flagsKey = -1;
    int16_t extMono = -1;

    ResourceValues values() const;
};

// One row of a layout 1 print-mode key table (resources 1004 and 1005).
struct ModeKeyRow1 {
    int16_t paper = -1;
    int16_t hResolution = 360;
    int16_t vResolution = 360;
    int16_t weave = 0;
    int16_t pageKey = -1;
    int16_t bitsKey = -1;
    int16_t flag16Key = -1;
    int16_t requiredLine = 0;

    ResourceValues values() const;
};

// One line of the required-mode lines (resource 1006).
struct RequiredModeLine {
    int16_t modeIndex = 0;
    int16_t modeIndexWithFlags = 0;
    int16_t second = -1;
    int16_t modeIndexTwoHeader = 0;
    int16_t pitchDivisor = 0;
    int16_t commandSetRow = 0;
    int16_t dotSizeRow = 0;
    int16_t extMono = -1;

    ResourceValues values() const;
};

// One row of the print-mode parameter rows (resource 1010).
struct ModeParamRow {
    int16_t a = 0, b = 0, c = 0, d = 0;
    int16_t headerFeed = -9;
    int16_t headerMask = -1;
    int16_t weaveFeed = -1;
    int16_t weaveMask = -1;
    int16_t footerFeed = -9;
    int16_t footerMask = -1;
    int16_t footerRule = 100;
    int16_t passesGiven = -1;
    int16_t e = -1;
    int16_t interleaveOverride = -1;
    int16_t weaveRule = -1;
    int16_t headerPasses = -1;

    ResourceValues values() const;
};

// One entry of a quality table (resources 1015 and 1016).
struct QualityEntry {
    int16_t key = 0;
    int16_t kind = -1;
    ResourceValues values;
};

// One numbered entry of a feed or mask pattern table (resources 1011 and 1012).
struct PatternEntry {
    int16_t number = 0;
    ResourceValues values;
};

class ResourceSetBuilder {
public:
    static ResourceSetBuilder bandPrinting();
    static ResourceSetBuilder interleaved();
    // The interleaved mode with one fixed dot size, one bit a dot, which every page names with the
    // dot-size command (ESC ( e), so that a printer reads the rows as single dots.
    static ResourceSetBuilder interleavedFixedDot();
    static ResourceSetBuilder twoPassMasked();
    // The preset named "band", "interleaved", "interleaved-fixed-dot" or "two-pass"; false for any other name.
    static bool preset(std::string_view name, ResourceSetBuilder* set);
    // The common resources with `row` as the only key row of every layout 0 table, and the
    // arguments it matches.
    static ResourceSetBuilder withKeyRow(const ModeKeyRow& row);

    const PresetConfig& config() const { return m_config; }
    PresetConfig& config() { return m_config; }

    ResourceSetBuilder& set(int number, ResourceValues values);
    ResourceSetBuilder& remove(int number);
    bool has(int number) const { return m_resources.count(number) != 0; }
    const ResourceValues& get(int number) const { return m_resources.at(number); }
    const std::map<int, ResourceValues>& resources() const { return m_resources; }

    // Raw bytes for a resource, for sets that are not made of 16-bit values.
    ResourceSetBuilder& setBytes(int number, std::vector<uint8_t> bytes);

    // The host's resource dictionary: "1000" and so on to big-endian data.
    platform::Value dictionary() const;

    static std::vector<uint8_t> encode(const ResourceValues& values);
    // Value 0 = the count of values that follow.
    static ResourceValues counted(const ResourceValues& values);
    // Value 0 = the row count, then the rows.
    static ResourceValues countedRows(const std::vector<ResourceValues>& rows);
    // Value 0 = the row width (the longest row; shorter rows are padded with 0), then the rows.
    static ResourceValues widthRows(const std::vector<ResourceValues>& rows);
    static ResourceValues patternTable(const std::vector<PatternEntry>& entries);
    static ResourceValues qualityTable(const std::vector<QualityEntry>& entries);
    // Six-phase blocks (resource 1017): each block is a key and six phase entries of 15 values.
    static ResourceValues sixPhaseBlocks(const std::vector<std::pair<int16_t, std::vector<ResourceValues>>>& blocks);
    // Mask sources for 1 or 2 bits per pixel (resources 1020 and 1021): 6,657 values.
    static ResourceValues maskSource(int bitsPerPixel);
    // Driver-dependent values (resource 1000) from entry 0 on.
    static ResourceValues driverValues(const ResourceValues& entries) { return counted(entries); }

private:
    static ResourceSetBuilder common();

    PresetConfig m_config;
    std::map<int, ResourceValues> m_resources;
    std::map<int, std::vector<uint8_t>> m_rawResources;
};

} // namespace linewright
