// Builder of dot-size-rate resources.
#include <halftone/tools/SmbBuilder.h>

#include <algorithm>

namespace stipplex::tools {

namespace {

constexpr uint8_t kSignature[4] = {0xFB, 0x69, 0xF7, 0xDC};

ByteWriter header(int version)
{
    ByteWriter w;
    w.zeros(4).append(kSignature).i32(version);
    return w;
}

} // namespace

uint32_t SmbBuilder::rateAt(int level, int size) const
{
    if (rate)
        return rate(level, size);
    int scaledLevel = level * 255 / std::max(1, levels - 1);
    int share = std::clamp(scaledLevel * sizes - 255 * size, 0, 255);
    return static_cast<uint32_t>(uint64_t(share) * maxValue / 255);
}

Bytes SmbBuilder::build() const
{
    auto value = [&](ByteWriter& w, uint32_t v, int bytes) {
        if (bytes == 2)
            w.u16(v);
        else
            w.u8(v);
    };
    switch (version) {
    case 2: {
        ByteWriter w = header(2);
        w.padTo(16).u8(sizes).u8(sizes).u16(levels).u8(bits / 8).u8(bits / 8).padTo(32);
        for (int table = 0; table < 2; ++table)
            for (int level = 0; level < levels; ++level)
                for (int size = 0; size < sizes; ++size)
                    value(w, rateAt(level, size), bits / 8);
        return w.take();
    }
    case 3: {
        ByteWriter w = header(3);
        int shift = bits == 16 ? 8 : 0;
        w.padTo(16).u16(sizes).u16(levels).u16(bits).u16(shift).u16(1).padTo(32);
        for (int level = 0; level < levels; ++level)
            for (int size = 0; size < sizes; ++size)
                value(w, rateAt(level, size), bits / 8);
        w.zeros(4);
        for (int size = 0; size < sizes; ++size)
            w.u16(weights.at(size));
        return w.take();
    }
    case 4: {
        ByteWriter w = header(4);
        int shift = bits == 16 ? 8 : 0;
        w.padTo(18).u16(levels).u16(bits).u16(shift).u16(1).padTo(32).u16(tables).u16(inkCodes.size()).padTo(48);
        size_t blockSize = 96 + size_t(sizes) * levels * (bits / 8);
        size_t blocksAt = 48 + 8 * inkCodes.size();
        for (size_t e = 0; e < inkCodes.size(); ++e) {
            int table = inkTable.empty() ? 0 : inkTable.at(e);
            w.u8(inkCodes[e]).i32(static_cast<int32_t>(blocksAt + table * blockSize)).zeros(3);
        }
        for (int table = 0; table < tables; ++table) {
            size_t b = w.size();
            w.putU16(b + 8, sizes);
            for (int size = 0; size < sizes; ++size)
                w.putU16(b + 32 + 4 * size, weights.at(size) * 10);
            w.padTo(b + 96);
            for (int size = 0; size < sizes; ++size)
                for (int level = 0; level < levels; ++level)
                    value(w, rateAt(level, size), bits / 8);
        }
        return w.take();
    }
    case 5:
        break;
    default: {
        // Other versions only carry the header, for readers that must refuse them.
        ByteWriter w = header(version);
        w.padTo(64);
        return w.take();
    }
    }

    ByteWriter w = header(5);
    w.padTo(16).u16(256).u8(rateMode).padTo(32);
    size_t flag = w.size();
    w.u8(1);
    size_t set = w.size();
    w.u8(2).u16(maxValue).u8(sizes);
    for (int size = 0; size < sizes; ++size)
        w.u16(weights.at(size) * 10).zeros(4);
    size_t format = w.size();
    w.u8(0).u8(0).u8(2).u8(levelMapBits.value_or(8));
    std::vector<size_t> tableAt;
    for (int table = 0; table < tables; ++table) {
        tableAt.push_back(w.size());
        w.u8(0).u8(0).u8(0).u8(sizes).u8(0).u8(0);
        for (int column = 0; column < sizes; ++column) {
            int size = sizeMap.empty() ? column : sizeMap.at(column);
            for (int level = 0; level < 256; ++level)
                w.u16(rateAt(level, size));
        }
        for (int column = 0; column < sizes; ++column)
            w.u8(sizeMap.empty() ? column : sizeMap.at(column));
    }
    std::vector<size_t> mapAt;
    if (levelMapBits) {
        for (int table = 0; table < tables; ++table) {
            mapAt.push_back(w.size());
            w.u8(0).u8(table);
            for (int level = 0; level < 256; ++level)
                w.u16(levelMap ? levelMap(level) : static_cast<uint32_t>(level) << (*levelMapBits - 8));
        }
    }
    std::vector<size_t> inkAt;
    for (size_t e = 0; e < inkCodes.size(); ++e) {
        int table = inkTable.empty() ? 0 : inkTable.at(e);
        inkAt.push_back(w.size());
        w.u8(table).u8(levelMapBits ? table : 255);
    }
    size_t directory = w.size();
    w.putU32(12, static_cast<uint32_t>(directory));
    w.u8(levelMapBits ? 6 : 4);
    w.u8(0).u8(inkCodes.size()).u8(5);
    for (size_t e = 0; e < inkCodes.size(); ++e)
        w.u8(inkCodes[e]).u32(static_cast<uint32_t>(inkAt[e]));
    w.u8(1).u8(1).u8(4).u32(static_cast<uint32_t>(set));
    w.u8(2).u8(1).u8(4).u32(static_cast<uint32_t>(flag));
    w.u8(3).u8(tables).u8(4);
    for (size_t at : tableAt)
        w.u32(static_cast<uint32_t>(at));
    if (levelMapBits) {
        w.u8(4).u8(1).u8(4).u32(static_cast<uint32_t>(format));
        w.u8(5).u8(tables).u8(4);
        for (size_t at : mapAt)
            w.u32(static_cast<uint32_t>(at));
    }
    return w.take();
}

} // namespace stipplex::tools
