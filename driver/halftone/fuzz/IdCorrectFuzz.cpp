// Fuzz target: the printer-id configuration reader and the id rate-table reader over the same
// bytes, for the four-ink set in two-bit mode.
#include <IdCorrect.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto record = std::make_unique<SmbIdCorrectInfo>();
    std::memset(record.get(), 0, sizeof(SmbIdCorrectInfo));
    std::memcpy(record->idText1, "0K", 3);
    std::memcpy(record->idText2, "SYNTH01", 8);
    record->inkSetCode = 1;
    record->dotMode = 2;
    QrvColorInfo colors;
    QRVOutputColorCreate(&colors, 1, 0, 0);
    bool applies = false;
    QRVIdReadConfig(record.get(), data, static_cast<uint32_t>(size), &applies);
    for (PrtIdOffset& offset : record->prtIdOffset)
        offset.sizeCount = offset.sizeCount ? offset.sizeCount : 3;
    QRVIdReadRateTable(record.get(), data, static_cast<uint32_t>(size), &colors);
    return 0;
}
