// Feeds arbitrary text and bytes to the date-time readers.
#include <netsetup/core/CKLDateTime.h>

#include <cstdint>
#include <string>

// Text that the reader accepts is printed and read back in both its text and byte forms, then the
// raw input is read as bytes whatever the text gave; results are not compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CKLDateTime value;
    if (value.Set(text.c_str())) {
        CKLString printed = value.ToString();
        CKLDateTime again;
        again.Set(static_cast<const char*>(printed));
        CKLByteArray bytes = value.ToByteArray();
        again.Set(bytes.GetBuffer(0, -1), bytes.GetDataLength());
    }
    CKLDateTime fromBytes;
    fromBytes.Set(data, static_cast<int>(size));
    fromBytes.ToString();
    return 0;
}
