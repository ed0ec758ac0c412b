// Fuzz target: the dot-size-rate table reader for a four-ink set, then the one-size fold.
#include <OutputColor.h>
#include <SmbInfo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t status = 0;
    MemManageBlock* memory = QRVCreateMemMgr(&status);
    if (!memory)
        return 0;
    auto total = std::make_unique<SmbTotalInfo>();
    QrvColorInfo colors;
    QRVOutputColorCreate(&colors, 1, 0, 0);
    if (qrv_alloc_dot_rate(total->table, kSmbLevels, memory) == 0
        && qrv_read_smb_resource(total.get(), data, static_cast<uint32_t>(size), &colors, QRVColorSmbFuncList()) == 0)
        qrv_trans_dotrate(total.get(), 1, kSmbLevels);
    QRVDeleteMemMgr(memory);
    return 0;
}
