// The roll-paper command.
#include <driver/filter/device/CRemoteEX.h>

namespace {
constexpr unsigned long kHeadLength = 9;
constexpr std::uint8_t kRollPaperFunction = 5;
} // namespace

DriverStatus CRemoteEX::CreateRemoteEXCommand(std::uint8_t function, const unsigned char* data, long length)
{
    if (length < 0 || (length > 0 && !data))
        return kDriverParamErr;
    DriverStatus status = CreateRemote("EX", kHeadLength + length, 5 + length);
    if (status == kDriverNoErr)
        status = SetParameter(8, function);
    if (status == kDriverNoErr && length > 0)
        status = SetParameter(kHeadLength, data, length);
    return status;
}

DriverStatus CRemoteEX::SetRollPaperMode(long mode)
{
    unsigned char value = 0;
    switch (mode) {
    case 4: case 5: case 105: case 106: case 107: case 108:
        value = 1;
        break;
    case 6: case 7:
        value = 2;
        break;
    default:
        value = 0;
        break;
    }
    return CreateRemoteEXCommand(kRollPaperFunction, &value, 1);
}
