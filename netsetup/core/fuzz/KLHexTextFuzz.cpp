// Feeds arbitrary text to the hexadecimal, number and MAC-address readers.
#include <netsetup/core/CKLMACAddress.h>
#include <netsetup/core/CKLString.h>

#include <cstdint>
#include <string>

// The input is read twice, first as text that c_str ends at the first zero byte, then by its
// length as raw UTF-16LE bytes; the results are discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CKLString s(text.c_str());
    unsigned char out[16];
    // The remainder is 0 to 16, so the count never exceeds the buffer: a size of 20 asks for 3
    // bytes.
    s.HexStringToByteArray(out, static_cast<int>(size % 17));
    unsigned int word = 0;
    s.HexStringToUInt32(word);
    unsigned char byte = 0;
    s.HexStringToByte(byte);
    s.IsNumeric();
    s.ToInt32(0);
    s.ToUInt64(0);
    s.ToDouble(0);
    s.ToBoolean(false);
    CKLMACAddress mac(text.c_str());
    mac.GetAddressString(":", true);
    CKLString raw(KL_CHARSET_UTF16LE);
    raw.Assign(data, static_cast<int>(size), KL_CHARSET_UNKNOWN);
    raw.HexStringToByteArray(out, 16);
    raw.Trim();
    return 0;
}
