// Fuzz target: the tagged colour LUT reader, read as a colour LUT with graph adjustments and as
// the black-only grey ramp.
#include <LutInfo.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int inkSet : {1, 0}) {
        int32_t status = 0;
        MemManageBlock* memory = QRVCreateMemMgr(&status);
        if (!memory)
            return 0;
        LutInfo lut;
        CmStruct adjust;
        GRAPH_STRUCT graph;
        std::memset(&lut, 0, sizeof(lut));
        std::memset(&adjust, 0, sizeof(adjust));
        std::memset(&graph, 0, sizeof(graph));
        adjust.adjustIntent = 2;
        adjust.graph = &graph;
        QRVLUTRead(&lut, &adjust, data, static_cast<uint32_t>(size), inkSet, memory);
        QRVDeleteMemMgr(memory);
    }
    return 0;
}
