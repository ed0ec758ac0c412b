// Hostile resource sets at initialisation: the input replaces one resource of a valid set (the
// first byte picks which), or is split into several resources, and the analysis must refuse or
// accept it without reading past any resource.
#include <linewright/Linewright.h>

#include <ResourceSetBuilder.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

const int kNumbers[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1010, 1011, 1012, 1013, 1014, 1015,
    1016, 1017, 1018, 1020, 1021};

int32_t discard(void*, const FB_OUTPUT_REC*)
{
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t preset = data[0] % 3;
    const uint8_t pick = data[1];
    const uint8_t flags = data[2];
    linewright::ResourceSetBuilder set = preset == 0 ? linewright::ResourceSetBuilder::bandPrinting()
        : preset == 1                               ? linewright::ResourceSetBuilder::interleaved()
                                                    : linewright::ResourceSetBuilder::twoPassMasked();
    std::vector<uint8_t> body(data + 3, data + size);
    if (pick & 0x80) {
        // Spread the input over two resources, each an exact-size block.
        const size_t half = body.size() / 2;
        set.setBytes(kNumbers[pick % std::size(kNumbers)], {body.begin(), body.begin() + half});
        set.setBytes(kNumbers[(pick / 7) % std::size(kNumbers)], {body.begin() + half, body.end()});
    } else {
        set.setBytes(kNumbers[pick % std::size(kNumbers)], body);
    }
    // Layout 1, two-header mode, extended pages and head colour rows come from the flag byte.
    linewright::PresetConfig config = set.config();
    uint32_t initFlags = config.initFlags;
    if (flags & 1)
        initFlags |= 1u << 10;
    if (flags & 2)
        initFlags |= 1u << 7;
    if (flags & 4)
        initFlags |= 1u << 0;
    const platform::Value resources = set.dictionary();
    FB_HOST_REC host{};
    host.resources = resources.object();
    host.output = &discard;
    FB_INIT_DETAIL detail{};
    detail.pageBottom = config.pageLength + ((flags & 8) ? 100 : 0);
    detail.qualityIndex = static_cast<int16_t>((flags >> 4) - 1);
    detail.shiftText = (flags & 0x40) ? "xyz0A0F7FFE" : nullptr;
    const FB_INIT_REC initRec{(flags & 0x40) ? 1u : 0u, 0, &detail};
    FB_HANDLE handle = nullptr;
    if (FbInit2(&handle, config.colorDef, config.hResolution, config.vResolution, config.paperType, initFlags, 10,
            config.bytesPerRaster, config.pageLength, &host, &initRec)) {
        // Feed and mask tables and mask sources are used while the page prints.
        const std::vector<uint8_t> row(config.bytesPerRaster, 0x5A);
        INPUT_RASTER_2 block{};
        for (int plane = 0; plane < 8; ++plane)
            block.planes[plane] = row.data();
        block.dataBytes = config.bytesPerRaster;
        block.rasterCount = 1;
        const FB_WRITE_REC record{1, 0, &block};
        for (int32_t raster = 0; raster < config.pageLength; raster += 3) {
            block.firstRaster = static_cast<uint32_t>(raster);
            if (!FbWrite2(handle, &record, 0, 1, 0))
                break;
        }
        FbWrite2(handle, nullptr, 1, 1, 0);
        FbEnd(handle);
    }
    uint32_t sizes[4];
    FB_MemSize(config.colorDef, config.hResolution, config.vResolution, config.paperType, initFlags,
        config.bytesPerRaster, &host, &initRec, sizes);
    return 0;
}
