// Character-set service over the C library's iconv.
//
// glibc carries iconv in the C library itself, so the three entries are bound directly; it has no
// iconvctl, and dropping invalid input is asked for with the "//IGNORE" suffix of the target name.
#include <netsetup/core/CKLIconvWrapper.h>

#include <netsetup/core/EKLException.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <new>
#include <string>

namespace {

const char* const kNames[KL_CHARSET_COUNT] = {
    "ASCII", "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-7", "ISO-8859-9",
    "ISO-8859-10", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16", "KOI8-R", "KOI8-U", "KOI8-RU",
    "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1257", "CP850", "CP866", "MacRoman",
    "MacCentralEurope", "MacIceland", "MacCroatian", "MacRomania", "MacCyrillic", "MacUkraine", "MacGreek",
    "MacTurkish", "Macintosh", "ISO-8859-6", "ISO-8859-8", "CP1255", "CP1256", "CP862", "MacHebrew",
    "MacArabic", "EUC-JP", "SHIFT_JIS", "CP932", "ISO-2022-JP", "ISO-2022-JP-2", "ISO-2022-JP-1", "EUC-CN",
    "HZ", "GBK", "GB18030", "EUC-TW", "BIG5", "CP950", "BIG5-HKSCS", "ISO-2022-CN", "ISO-2022-CN-EXT",
    "EUC-KR", "CP949", "ISO-2022-KR", "JOHAB", "ARMSCII-8", "Georgian-Academy", "Georgian-PS", "KOI8-T",
    "TIS-620", "CP874", "MacThai", "MuleLao-1", "CP1133", "HP-ROMAN8", "NEXTSTEP", "UTF-8", "UCS-2",
    "UCS-2BE", "UCS-2LE", "UCS-4", "UCS-4BE", "UCS-4LE", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32",
    "UTF-32BE", "UTF-32LE", "UTF-7", "C99", "JAVA", "UCS-2-INTERNAL", "UCS-4-INTERNAL", "CP437", "CP737",
    "CP775", "CP852", "CP853", "CP855", "CP857", "CP858", "CP860", "CP861", "CP863", "CP865", "CP869",
    "CP1125", "CP864", "EUC-JISX0213", "Shift_JISX0213", "ISO-2022-JP-3", "TDS565", "RISCOS-LATIN1",
};

bool startsWithMark(const char* bytes, size_t n, int& markLength)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    if (n >= 4 && ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                   (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF))) {
        markLength = 4;
        return true;
    }
    if (n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE))) {
        markLength = 2;
        return true;
    }
    return false;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

struct ConverterCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

} // namespace

CKLIconvWrapper::CKLIconvWrapper() : m_loaded(false), m_initialized(false), m_osCharset(KL_CHARSET_UNKNOWN)
{
    try {
        for (int i = 0; i < KL_CHARSET_COUNT; ++i) {
            m_names[i] = CKLString(kNames[i]);
            m_reverseNames[CKLString(kNames[i])] = i;
        }
        m_loaded = true;

        // The OS set is the locale's codeset; Linux systems speak UTF-8 when the locale says nothing.
        m_osCharset = KL_CHARSET_UTF8;
        const char* locale = std::getenv("LC_ALL");
        if (!locale || !*locale)
            locale = std::getenv("LC_CTYPE");
        if (!locale || !*locale)
            locale = std::getenv("LANG");
        if (locale && std::strchr(locale, '.')) {
            std::string codeset = std::strchr(locale, '.') + 1;
            codeset = codeset.substr(0, codeset.find('@'));
            auto found = m_reverseNames.find(CKLString(codeset.c_str()));
            if (found != m_reverseNames.end())
                m_osCharset = found->second;
        }

        // Character sizes: the bytes one ASCII letter takes, less the byte-order mark.
        for (int i = 0; i < KL_CHARSET_COUNT; ++i) {
            iconv_t cd = iconv_open(kNames[i], "ASCII");
            if (cd == reinterpret_cast<iconv_t>(-1))
                continue;
            char in[] = "a";
            char out[16];
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            iconv_close(cd);
            if (r == static_cast<size_t>(-1))
                continue;
            size_t n = sizeof out - outLeft;
            int mark = 0;
            if (startsWithMark(out, n, mark) && n > static_cast<size_t>(mark)) {
                m_markLengths[i] = mark;
                n -= static_cast<size_t>(mark);
            }
            m_charSizes[i] = static_cast<int>(n);
        }
        m_initialized = true;
    } catch (EKLException* e) {
        e->Destroy();
    } catch (...) {
    }
}

CKLIconvWrapper::~CKLIconvWrapper()
{
    m_loaded = false;
    m_initialized = false;
}

CKLIconvWrapper& CKLIconvWrapper::instance()
{
    static CKLIconvWrapper wrapper;
    return wrapper;
}

bool CKLIconvWrapper::IsInitialized()
{
    return instance().m_initialized;
}

KL_CHARSET CKLIconvWrapper::resolve(KL_CHARSET charset) const
{
    if (charset == KL_CHARSET_MBCS)
        return m_initialized ? m_osCharset : KL_CHARSET_UNKNOWN;
    return charset;
}

KL_CHARSET CKLIconvWrapper::CharsetStringToEnum(const char* name)
{
    CKLIconvWrapper& self = instance();
    if (!self.m_initialized || !name)
        return KL_CHARSET_UNKNOWN;
    if (std::strcmp(name, "MBCS") == 0)
        return self.m_osCharset;
    auto found = self.m_reverseNames.find(CKLString(name));
    return found == self.m_reverseNames.end() ? KL_CHARSET_UNKNOWN : found->second;
}

CKLString CKLIconvWrapper::CharsetEnumToString(KL_CHARSET charset)
{
    CKLIconvWrapper& self = instance();
    if (!self.m_initialized)
        return CKLString();
    auto found = self.m_names.find(self.resolve(charset));
    return found == self.m_names.end() ? CKLString() : found->second;
}

int CKLIconvWrapper::GetCharSize(KL_CHARSET charset)
{
    // Strings tagged UTF-8 never ask, so strings built while the service itself is being built
    // do not re-enter it.
    if (charset == KL_CHARSET_UTF8)
        return 1;
    CKLIconvWrapper& self = instance();
    if (!self.m_initialized)
        return 1;
    auto found = self.m_charSizes.find(self.resolve(charset));
    return found == self.m_charSizes.end() ? 1 : found->second;
}

CKLString CKLIconvWrapper::ConvertString(KL_CHARSET from, const char* bytes, int length, KL_CHARSET to,
                                         bool discardInvalid)
{
    KL_TRY
    {
        return instance().convert(from, bytes, length, to, discardInvalid);
    }
    KL_TRANSLATE(KL_STD_TAG, "KLIconvWrapper")
}

CKLString CKLIconvWrapper::convert(KL_CHARSET from, const char* bytes, int length, KL_CHARSET to,
                                   bool discardInvalid) const
{
    CKLString result;
    if (!m_loaded || !m_initialized) {
        result.Assign(bytes, length, from);
        return result;
    }
    if (length < 1 || !bytes) {
        result.SetCharset(to);
        return result;
    }
    CKLString source = CharsetEnumToString(from);
    CKLString target = CharsetEnumToString(to);
    if (source == target) {
        result.Assign(bytes, length, from);
        return result;
    }
    std::string targetName(static_cast<const char*>(target));
    if (discardInvalid)
        targetName += "//IGNORE";
    iconv_t cd = iconv_open(targetName.c_str(), source);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        result.SetCharset(KL_CHARSET_UNKNOWN);
        return result;
    }
    std::unique_ptr<void, ConverterCloser> closer(cd);

    std::string input(bytes, static_cast<size_t>(length));
    // The converter reads Shift_JIS 0x7E and 0x5C as overline and yen sign; carry ASCII through.
    if (from == KL_CHARSET_UTF8 && to == KL_CHARSET_SHIFT_JIS) {
        replaceAll(input, "~", "\xE2\x80\xBE");
        replaceAll(input, "\\", "\xC2\xA5");
    }

    // Six bytes per input byte, plus room for a byte-order mark and the closing shift sequence.
    size_t capacity = input.size() * 6 + 16;
    std::unique_ptr<char[]> out(new (std::nothrow) char[capacity]);
    if (!out)
        throw new EKLMemoryAllocException(KL_STD_TAG, "KLIconvWrapper", __LINE__);
    char* inPtr = input.data();
    size_t inLeft = input.size();
    char* outPtr = out.get();
    size_t outLeft = capacity;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    int error = errno;
    bool failed = r == static_cast<size_t>(-1);
    if (failed && discardInvalid && error == EILSEQ && outPtr != out.get())
        failed = false; // glibc reports the dropped input at the end; the output stands
    if (!failed) {
        // A stateful target (ISO-2022, HZ, UTF-7) goes back to its initial state.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            failed = true;
    }
    if (failed) {
        result.SetCharset(KL_CHARSET_UNKNOWN);
        return result;
    }
    size_t n = static_cast<size_t>(outPtr - out.get());
    const char* begin = out.get();
    // Only the mark that this converter writes of its own is removed; a U+FEFF of the text stays.
    auto mark = m_markLengths.find(to);
    int markLength = 0;
    if (mark != m_markLengths.end() && startsWithMark(begin, n, markLength) && markLength == mark->second) {
        begin += markLength;
        n -= static_cast<size_t>(markLength);
    }
    if (from == KL_CHARSET_SHIFT_JIS && to == KL_CHARSET_UTF8) {
        std::string text(begin, n);
        replaceAll(text, "\xE2\x80\xBE", "~");
        replaceAll(text, "\xC2\xA5", "\\");
        result.Assign(text.data(), static_cast<int>(text.size()), to);
        return result;
    }
    result.SetCharset(to);
    result.Append(begin, static_cast<int>(n));
    return result;
}
