// Fuzz target: the monochrome-photo readers. The first byte picks the reader: the tone LUT with
// its adjustments, or the 511-level SMB reader for the eight-ink set.
#include <OutputColor.h>
#include <SmbInfo.h>
#include <ZeloLut.h>
#include <ZeloSmb.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* body = data + 1;
    const auto length = static_cast<uint32_t>(size - 1);
    if (data[0] & 1) {
        auto lut = std::make_unique<ZeloLutInfo>();
        auto adjust = std::make_unique<ZELO_ADJUST_INFO>();
        const ZeloToneSettings settings{30, -20, 180, 5, -5, 3, -3, -10, 1};
        adjust->settings = &settings;
        if (QRVZeloLUTRead(lut.get(), adjust.get(), body, length) == 0 && QRVZeloCmAdjustColor(lut.get(), adjust.get()) == 0)
            QRVZeloCmAdjustDuty(lut.get(), 700);
        return 0;
    }
    int32_t status = 0;
    MemManageBlock* memory = QRVCreateMemMgr(&status);
    if (!memory)
        return 0;
    auto total = std::make_unique<SmbTotalInfo>();
    QrvColorInfo colors;
    QRVOutputColorCreate(&colors, 9, 0, 0);
    if (qrv_alloc_dot_rate(total->table, kZeloRateRows, memory) == 0
        && qrv_read_smb_resource(total.get(), body, length, &colors, QRVZeloSmbFuncList()) == 0)
        qrv_trans_dotrate(total.get(), 2, kZeloRateRows);
    QRVDeleteMemMgr(memory);
    return 0;
}
