// IEEE 1284 device IDs and "di" replies over arbitrary bytes.
#include <reachwell/QB1284DeviceID.h>
#include <reachwell/QBDIData.h>

#include <cstddef>
#include <cstdint>

// Feeds each input to the device ID parser, first as bytes and then as text, and to the "di" reply
// reader; the results are dropped, since only a crash or a sanitizer report matters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QBData bytes(data, data + size);
    if (auto deviceID = QB1284DeviceID::initWithData(bytes)) {
        (void)deviceID->mdl();
        (void)deviceID->isSupportEND4Command();
    }
    // Built from a range, so NUL bytes stay in the text.
    QB1284DeviceID text(std::string(bytes.begin(), bytes.end()));
    (void)text.isSupportEND4Command();
    auto di = QBDIData::printerDIDataWithData(bytes);
    (void)di->deviceID();
    (void)di->rid();
    return 0;
}
