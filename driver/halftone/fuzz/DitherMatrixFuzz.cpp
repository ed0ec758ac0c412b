// Fuzz target: the dither matrix reader (dither and ubec kinds) and, over a one-resource
// dictionary, the switch and offset resources of a print mode.
#include <DitherMatrix.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int inks : {1, 4, 6, 10}) {
        int32_t status = 0;
        MemManageBlock* memory = QRVCreateMemMgr(&status);
        if (!memory)
            return 0;
        DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
        HV_STRUCT_TAG offsets[10] = {};
        read_matrix_resource(&matrix, offsets, inks, 0, memory, data, static_cast<uint32_t>(size));

        // As resource 7, which a switch resource may also name for its inks.
        platform::Value dictionary = platform::Value::dictionary();
        dictionary.set("7", platform::Value::data(std::span<const uint8_t>(data, size)));
        if (ResManageInfo* resources = QRVCreateResMgr(memory, dictionary.object(), &status)) {
            if (DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* total = QRVSetDitherMatrix(7, inks, 0, memory, resources, &status))
                QRVSetDitherOffsetRes(total, 7, inks, resources);
            QRVDeleteResMgr(resources);
        }
        QRVDeleteMemMgr(memory);
    }
    return 0;
}
