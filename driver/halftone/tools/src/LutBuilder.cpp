// Builder of tagged colour LUT resources.
#include <halftone/tools/LutBuilder.h>

#include <map>

namespace stipplex::tools {

namespace {

constexpr size_t kHeaderSize = 24;

struct Block {
    std::string tag;
    Bytes bytes;  // from b[0], the tag name included
};

ByteWriter startBlock(const std::string& tag)
{
    ByteWriter w;
    w.text(tag);
    return w;
}

} // namespace

std::vector<uint8_t> LutBuilder::gridPositions(int count) const
{
    if (!positions.empty() && static_cast<int>(positions.size()) == count)
        return positions;
    std::vector<uint8_t> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(count > 1 ? (i * 255 + (count - 1) / 2) / (count - 1) : 0);
    return out;
}

size_t LutBuilder::nodeCount() const
{
    size_t n = static_cast<size_t>(grid);
    return n * n * n * (dimension == 3 ? 1 : n);
}

Bytes LutBuilder::build() const
{
    const int channels = static_cast<int>(inkCodes.size());
    const int axes = dimension == 3 ? 3 : 4;
    std::vector<uint8_t> pos = gridPositions(grid);
    std::vector<Block> blocks;
    auto wanted = [&](const char* tag) { return !omit.count(tag); };

    if (wanted("clut")) {
        ByteWriter w = startBlock("clut");
        w.u8(dimension).u8(channels).u8(0);
        for (int a = 0; a < axes; ++a)
            w.u8(grid);
        for (uint8_t code : inkCodes)
            w.u8(code);
        for (int a = 0; a < axes; ++a)
            w.append(pos);
        size_t outer = dimension == 3 ? 1 : static_cast<size_t>(grid);
        for (size_t q = 0; q < outer; ++q) {
            for (int r = 0; r < grid; ++r)
                for (int g = 0; g < grid; ++g)
                    for (int b = 0; b < grid; ++b)
                        for (int c = 0; c < channels; ++c) {
                            if (node) {
                                w.u8(node(r, g, b, c));
                            } else {
                                int mean = (pos[r] + pos[g] + pos[b]) / 3;
                                w.u8(static_cast<uint8_t>(std::max(0, 255 - mean - c)));
                            }
                        }
        }
        blocks.push_back({"clut", w.take()});
    }
    if (wanted("mlut")) {
        std::vector<uint8_t> monoPos = gridPositions(monoGrid);
        ByteWriter w = startBlock("mlut");
        w.zeros(3).u8(monoGrid).append(monoPos);
        for (int j = 0; j < monoGrid; ++j)
            w.u8(monoValues.size() == size_t(monoGrid) ? monoValues[j] : 255 - monoPos[j]);
        blocks.push_back({"mlut", w.take()});
    }
    if (dblGamma) {
        for (const char* tag : {"cdbg", "mdbg"}) {
            if (!wanted(tag))
                continue;
            ByteWriter w = startBlock(tag);
            w.u16(dblGamma->first).u16(dblGamma->second);
            blocks.push_back({tag, w.take()});
        }
    }
    if (gamma && wanted("gama")) {
        ByteWriter w = startBlock("gama");
        w.u16(*gamma).u16(0);
        blocks.push_back({"gama", w.take()});
    }
    if (exGray && wanted("egry")) {
        ByteWriter w = startBlock("egry");
        int points = static_cast<int>(exGrayPositions.size());
        w.u8(0).u8(channels).u8(0).u8(points).u16(exGrayGamma).u8(exGrayKind).zeros(3);
        w.zeros(channels);
        w.append(exGrayPositions);
        for (int p = 0; p < points; ++p) {
            for (int c = 0; c < channels; ++c) {
                uint16_t v = exGrayValues.size() == size_t(points) ? exGrayValues[p][c]
                                                                    : static_cast<uint16_t>(255 - exGrayPositions[p]);
                w.u16(v);
            }
        }
        blocks.push_back({"egry", w.take()});
    }
    if (wanted("encd")) {
        ByteWriter w = startBlock("encd");
        w.u8(encodeInfo).u8(0).u8(valueFormat).u8(0);
        blocks.push_back({"encd", w.take()});
    }
    if (grayNodes && wanted("cgry")) {
        ByteWriter w = startBlock("cgry");
        w.u8(0).u8(0).u8(0).u8(0);
        for (int i = 0; i < grid; ++i)
            for (int c = 0; c < channels; ++c)
                w.u8(std::max(0, 255 - pos[i] - c));
        blocks.push_back({"cgry", w.take()});
    }
    if (gammaConvert && wanted("gmcn")) {
        ByteWriter w = startBlock("gmcn");
        w.zeros(2);
        Bytes table = *gammaConvert;
        table.resize(256, 0);
        w.append(table);
        blocks.push_back({"gmcn", w.take()});
    }
    auto triple = [&](const char* tag, const std::optional<std::array<int8_t, 3>>& values) {
        if (!values || !wanted(tag))
            return;
        ByteWriter w = startBlock(tag);
        for (int8_t v : *values)
            w.u8(static_cast<uint8_t>(v));
        blocks.push_back({tag, w.take()});
    };
    triple("dncn", density);
    triple("hucn", hue);
    if (chroma && wanted("chcn")) {
        ByteWriter w = startBlock("chcn");
        w.u8(static_cast<uint8_t>(*chroma)).zeros(3);
        blocks.push_back({"chcn", w.take()});
    }

    ByteWriter out;
    out.text("NV synthetic LC").text("55").zeros(3).u32(static_cast<uint32_t>(blocks.size()));
    size_t offset = kHeaderSize + 8 * blocks.size();
    for (const Block& block : blocks) {
        out.text(block.tag).u32(static_cast<uint32_t>(offset));
        offset += block.bytes.size();
    }
    for (const Block& block : blocks)
        out.append(block.bytes);
    return out.take();
}

size_t LutBuilder::nodeTableOffset() const
{
    // The "clut" block comes first whenever it is built.
    size_t blocks = 0;
    LutBuilder copy = *this;
    Bytes built = copy.build();
    blocks = built[20] | (built[21] << 8);
    size_t clut = kHeaderSize + 8 * blocks;
    int axes = dimension == 3 ? 3 : 4;
    return clut + (axes == 3 ? 10 : 11) + inkCodes.size() + static_cast<size_t>(axes) * grid;
}

} // namespace stipplex::tools
