// Printer status replies: every accessor over arbitrary bytes stays inside them.
#include <reachwell/QBPrinterStatusInkInfo.h>
#include <reachwell/QBPrinterStatusReply.h>

#include <cstddef>
#include <cstdint>

// Builds a status reply from each input and calls its accessors, dropping the results, so that a
// read outside the bytes shows up as a crash or sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto reply = QBPrinterStatusReply::initWithStatusData(QBData(data, data + size));
    (void)reply->statusCode();
    (void)reply->errorCode();
    (void)reply->serialID();
    (void)reply->maintenanceTankFreeSpace();
    (void)reply->isEMAEnable();
    if (auto inks = reply->inkInfomation())
        for (const auto& ink : *inks)
            (void)ink->unifyColorCodeList().size();
    // Steps of 17 try 16 identifiers from 0 to 255; an 8-bit counter would wrap and never end the
    // loop.
    for (unsigned identifier = 0; identifier < 256; identifier += 17)
        (void)reply->dataWithOffset(static_cast<std::uint8_t>(identifier));
    (void)reply->inkInfomationList(std::span<const std::uint8_t>(data, size));
    return 0;
}
