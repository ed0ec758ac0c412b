// Host-side records the halftoning library reads from memory rather than from resources: the
// colour info's option list (ids with pointers to their values) and the calibration record.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace stipplex::tools {

// An option list: a 32-bit count, then 16-byte entries {32-bit id, pointer} on 8-byte
// boundaries. The list owns the values its entries point to.
class OptionList {
public:
    OptionList& add(int32_t id, Bytes value);
    OptionList& addInt(int32_t id, int32_t value);
    OptionList& addInts(int32_t id, const std::vector<int32_t>& values);
    // An entry with a null pointer.
    OptionList& addNull(int32_t id);
    const void* data();

private:
    std::vector<std::pair<int32_t, std::unique_ptr<Bytes>>> m_entries;
    std::vector<uint64_t> m_block;
};

// A calibration record: per ink its code and 256 positions on the old level map (12-bit values:
// level x 16 plus a 4-bit fraction).
Bytes calibrationRecord(const std::vector<std::pair<int32_t, std::vector<uint16_t>>>& inks);

} // namespace stipplex::tools
