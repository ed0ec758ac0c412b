// Counter replies and extension counter areas over arbitrary bytes.
#include <reachwell/QBCDData.h>
#include <reachwell/QBExCDData.h>
#include <reachwell/QBIAData.h>
#include <reachwell/QBIIData.h>
#include <reachwell/QBVIData.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QBData bytes(data, data + size);
    auto counters = QBCDData::printerCDDataWithData(bytes);
    (void)counters->replacedCartridgeNumber();
    (void)counters->firstPrintDate();
    (void)counters->totalPrintNumber();
    // Stretch the input over the extension area so the far counters are reached too.
    QBData area(17520, 0);
    for (std::size_t index = 0; index < size && index < area.size(); ++index)
        area[area.size() - 1 - index] = data[index];
    area.resize(std::min<std::size_t>(area.size(), 17300 + size));
    (void)QBExCDData::printerExCDDataWithData(area)->totalPrintCount();
    (void)QBExCDData::printerExCDDataWithData(bytes)->totalPrintCount();
    (void)QBIAData::printerCSICDataWithData(bytes)->inkModelNumberList();
    (void)QBIIData::printerIIDataWithData(bytes)->serialID();
    (void)QBVIData::printerVIDataWithData(bytes)->stringValue();
    return 0;
}
