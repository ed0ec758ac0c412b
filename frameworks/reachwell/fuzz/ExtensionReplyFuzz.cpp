// Reply packets of the plug-in's extension interface over arbitrary bytes.
#include <reachwell/QBExtensionAccessController.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto packet = platform::Value::data(QBData(data, data + size));
    auto reply = QBExtensionAccessController::dictionaryWithReplyPacket(packet, "1.3.6.1");
    (void)reply["ValueString"].toString();
    return 0;
}
