// The printer's version and serial-number reply.
#include <driver/filter/device/CD4cdReplay.h>

#include <driver/utility/CCFString.h>

namespace {
// Reads the version and the serial number out of a binary reply: a 16-byte header, the parameters,
// then optionally a slash and a version byte. GetReplyParam checks the claimed length against the
// bytes received, and the other methods build on that check. The version decides where in the
// parameters the serial number lies.
constexpr std::uint32_t kParameterOffset = 16;
constexpr std::uint32_t kSerialLength = 10;
constexpr unsigned char kDefaultVersion = 7;

// The serial number's offset in the parameters, -1 for a version without one.
long SerialOffset(unsigned char version)
{
    switch (version) {
    // The version is compared as a raw byte. With the 10 characters of the serial number, these
    // versions need at least 41 parameter bytes.
    case 8: case 9: case 16: case 48: return 31;
    case 17: case 18: return 46;
    case 19: return 58;
    default: return -1;
    }
}
} // namespace

DriverStatus CD4cdReplay::GetReplyParam(unsigned char** parameters, unsigned short* length) const
{
    if (!GetBuffer() || GetSize() < kParameterOffset)
        return kDriverParamErr;
    // The length is stored low byte first: 0x20 0x00 means 32 parameter bytes, so the reply must
    // have at least 48.
    const auto claimed = static_cast<unsigned short>(GetBuffer()[14] | GetBuffer()[15] << 8);
    if (kParameterOffset + claimed > GetSize())
        return kDriverParamErr;
    // The pointer leads into the reply's own buffer and is good only as long as that buffer is.
    if (parameters)
        *parameters = GetBuffer() + kParameterOffset;
    if (length)
        *length = claimed;
    return kDriverNoErr;
}

DriverStatus CD4cdReplay::GetVersion(unsigned char* version) const
{
    unsigned short length = 0;
    DriverStatus status = GetReplyParam(nullptr, &length);
    if (status != kDriverNoErr || !version)
        return status != kDriverNoErr ? status : kDriverMemFullErr;
    // With 32 parameter bytes the slash is expected at 48 and the version at 49. A reply that ends
    // earlier or has another byte there counts as version 7, which has no serial number.
    const std::uint32_t slash = kParameterOffset + length;
    *version = slash + 1 < GetSize() && GetBuffer()[slash] == '/' ? GetBuffer()[slash + 1] : kDefaultVersion;
    return kDriverNoErr;
}

DriverStatus CD4cdReplay::GetSerialID(CCFString* serial) const
{
    unsigned char* parameters = nullptr;
    unsigned short length = 0;
    unsigned char version = 0;
    DriverStatus status = GetReplyParam(&parameters, &length);
    if (status == kDriverNoErr)
        status = GetVersion(&version);
    if (status != kDriverNoErr)
        return status;
    const long offset = SerialOffset(version);
    // The serial number must lie wholly inside the parameters, so that the trailing slash and
    // version are not read as part of it.
    if (!serial || offset < 0 || std::uint32_t(offset) + kSerialLength > length)
        return kDriverParamErr;
    return serial->Create(parameters + offset, kSerialLength, kTextEncodingUTF8, 0) == kDriverNoErr ? kDriverNoErr : kDriverParamErr;
}
