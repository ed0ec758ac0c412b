// Enumerations shared by the whole network-setup core library.
#pragma once

#include <cstdint>

// Character sets a CKLString can carry; 0..109 index the conversion service's name table.
typedef int32_t KL_CHARSET;
enum : int32_t {
    KL_CHARSET_MBCS = -1,     // the operating system's own multi-byte set
    KL_CHARSET_UNKNOWN = -2,  // no set: unknown name, failed conversion, "keep" in assignments
    KL_CHARSET_ASCII = 0,
    KL_CHARSET_ISO_8859_1 = 1,
    KL_CHARSET_MACROMAN = 24,
    KL_CHARSET_EUC_JP = 41,
    KL_CHARSET_SHIFT_JIS = 42,
    KL_CHARSET_CP932 = 43,
    KL_CHARSET_UTF8 = 72,
    KL_CHARSET_UCS4 = 76,
    KL_CHARSET_UTF16 = 79,
    KL_CHARSET_UTF16BE = 80,
    KL_CHARSET_UTF16LE = 81,
    KL_CHARSET_UTF32 = 82,
    KL_CHARSET_UTF32BE = 83,
    KL_CHARSET_UTF32LE = 84,
    KL_CHARSET_COUNT = 110,
};

enum KL_BYTE_ORDER : int32_t {
    KL_BYTE_ORDER_LITTLE_ENDIAN = 1,
    KL_BYTE_ORDER_BIG_ENDIAN = 2,
};

enum _KL_OPEN_MODES : int32_t {
    KL_OPEN_MODE_READ = 0,
    KL_OPEN_MODE_WRITE = 1,
    KL_OPEN_MODE_APPEND = 2,
    KL_OPEN_MODE_READWRITE = 3,
    KL_OPEN_MODE_READWRITE_NEW = 4,
};

// The log tag every core-library exception carries.
#define KL_STD_TAG "KLStd"
