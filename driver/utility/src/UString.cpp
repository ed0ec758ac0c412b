#include <driver/utility/UString.h>

#include <cstring>

void UString::CopyString(const char* source, char* destination, std::size_t size)
{
    if (!source || !destination || size == 0)
        return;
    std::strncpy(destination, source, size);
}

DriverStatus UString::HexStringToNum(const char* text, std::uint64_t* value)
{
    if (!text || !value)
        return kDriverMemFullErr;
    std::size_t length = std::strlen(text);
    if (length == 0 || length > 8)
        return kDriverParamErr;
    std::uint64_t result = 0;
    for (const char* p = text; *p; ++p) {
        int digit = *p >= '0' && *p <= '9' ? *p - '0'
            : *p >= 'a' && *p <= 'f'        ? *p - 'a' + 10
            : *p >= 'A' && *p <= 'F'        ? *p - 'A' + 10
                                            : -1;
        // A text that is no hexadecimal number gives 0 as before, but says so: "12G4" is not 0x12.
        if (digit < 0) {
            *value = 0;
            return kDriverParamErr;
        }
        result = result * 16 + std::uint64_t(digit);
    }
    *value = result;
    return kDriverNoErr;
}
