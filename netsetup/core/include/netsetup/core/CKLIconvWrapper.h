// The process-wide character-set service: KL_CHARSET numbers, converter names, character sizes
// and conversion through the C library's iconv.
//
// Built once, on first use, and read-only afterwards, so the static operations may run on any
// thread. Conversion failures are never exceptions: they give an empty text tagged -2.
#pragma once

#include <netsetup/core/CKLDynamicLibrary.h>
#include <netsetup/core/CKLString.h>

#include <map>

class CKLIconvWrapper : public CKLDynamicLibrary {
public:
    ~CKLIconvWrapper() override;

    // Exact, case-sensitive lookup among the converter names; "MBCS" gives the OS charset.
    static KL_CHARSET CharsetStringToEnum(const char* name);
    static CKLString CharsetEnumToString(KL_CHARSET charset);
    // Bytes per character measured at start-up; 1 for a set the converter lacks.
    static int GetCharSize(KL_CHARSET charset);
    // Converts `length` bytes; the result is tagged with the set its bytes are in (-2 on failure).
    static CKLString ConvertString(KL_CHARSET from, const char* bytes, int length, KL_CHARSET to,
                                   bool discardInvalid);

    // True once the service has been built completely.
    static bool IsInitialized();

private:
    CKLIconvWrapper();
    static CKLIconvWrapper& instance();
    KL_CHARSET resolve(KL_CHARSET charset) const;
    CKLString convert(KL_CHARSET from, const char* bytes, int length, KL_CHARSET to, bool discardInvalid) const;

    bool m_loaded;
    bool m_initialized;
    KL_CHARSET m_osCharset;
    std::map<KL_CHARSET, CKLString> m_names;
    std::map<CKLString, KL_CHARSET> m_reverseNames;
    std::map<KL_CHARSET, int> m_charSizes;
    // Length of the byte-order mark the converter writes in front of output in that set.
    std::map<KL_CHARSET, int> m_markLengths;
};
