// Job-language lines.
#include <driver/filter/device/CEJLCommand.h>

#include <driver/utility/CCFString.h>


namespace {
constexpr std::int32_t kLineBufferSize = 256;
} // namespace

DriverStatus CEJLCommand::CreateWithString(const CCFString& command, const CCFString& key, const CCFString& value,
    TextEncoding encoding, bool quoted)
{
    Release();
    const std::string quote = quoted ? "\"" : "";
    // The pieces are joined as UTF-8 and read back as UTF-8: read in any other encoding, every
    // character outside ASCII would turn into several.
    const std::string text = "@EJL " + command.GetUTF8() + " " + key.GetUTF8() + "=" + quote + value.GetUTF8() + quote + "\r\n";
    CCFString line;
    DriverStatus status = line.Create(text.data(), std::int32_t(text.size()), kTextEncodingUTF8, 0);
    // The last byte stays for the terminator the line is limited by.
    char bytes[kLineBufferSize] = {};
    if (status == kDriverNoErr)
        status = line.GetCString(bytes, encoding, kLineBufferSize - 1);
    const std::int32_t length = status == kDriverNoErr ? line.GetByteLength(encoding, nullptr, 0, 0) : 0;
    if (length <= 0 || length >= kLineBufferSize)
        return kDriverParamErr;
    return Create(bytes, static_cast<unsigned long>(length));
}
