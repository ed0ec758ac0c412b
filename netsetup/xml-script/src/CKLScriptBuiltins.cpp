// The built-in functions that scripts call by name: text, hexadecimal, byte-array, integer and
// IPv4-address work.
#include <netsetup/xml-script/CKLScript.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Call {
    CKLScriptParams& params;
    int count;
    CKLVariant& arg(int i) { return *params.GetAt(i); }
    CKLString text(int i) { return arg(i).ToString(nullptr); }
    CKLByteArray bytes(int i) { return arg(i).ToByteArray(nullptr, 0); }
    CKLVariant& result() { return *params.GetReturn(); }
    // 0 when no order argument matches.
    KL_BYTE_ORDER order(int i)
    {
        if (count <= i)
            return static_cast<KL_BYTE_ORDER>(0);
        CKLString t = text(i);
        if (t.CompareNoCase("Big") == 0)
            return KL_BYTE_ORDER_BIG_ENDIAN;
        if (t.CompareNoCase("Little") == 0)
            return KL_BYTE_ORDER_LITTLE_ENDIAN;
        return static_cast<KL_BYTE_ORDER>(0);
    }
};

CKLByteArray makeBytes(const unsigned char* p, int n)
{
    CKLByteArray bytes;
    if (n > 0) {
        bytes.AllocBuffer(n);
        bytes.Write(p, n);
    }
    return bytes;
}

// The first `width` bytes of the array's buffer; bytes past its data count as zero, so nothing
// beyond the data is read.
void leadingBytes(const CKLByteArray& bytes, unsigned char* out, int width)
{
    std::memset(out, 0, width);
    int n = bytes.GetDataLength() < width ? bytes.GetDataLength() : width;
    if (n > 0)
        std::memcpy(out, bytes.GetBuffer(), n);
}

// Positions and counts from a script never reach past the text, so the string's own arithmetic
// on them cannot overflow.
int clampTo(int value, int length)
{
    if (value < 0)
        return -1; // any negative position or count gives the empty text
    return value > length ? length : value;
}

typedef void (*Builtin)(Call&);

struct Entry {
    int minArgs;
    int maxArgs;
    Builtin run;
};

CKLString hexOf(const unsigned char* p, int n)
{
    CKLString hex;
    if (n > 0)
        hex.ByteArrayToHexString(p, n, true);
    return hex;
}

const std::map<std::string, Entry>& builtins()
{
    static const std::map<std::string, Entry> table = {
        {"Mid", {2, 3, [](Call& c) {
             CKLString s = c.text(0);
             int length = s.GetLetterLength();
             int start = clampTo(c.arg(1).ToInt(0), length);
             c.result().Set(c.count == 3 ? s.SubStringLetter(start, clampTo(c.arg(2).ToInt(0), length))
                                         : s.SubStringLetter(start));
         }}},
        {"MidB", {2, 3, [](Call& c) {
             CKLString s = c.text(0);
             int length = s.GetLength();
             int start = clampTo(c.arg(1).ToInt(0), length);
             c.result().Set(c.count == 3 ? s.SubString(start, clampTo(c.arg(2).ToInt(0), length))
                                         : s.SubString(start));
         }}},
        {"Len", {1, 1, [](Call& c) { c.result().Set(c.text(0).GetLetterLength()); }}},
        {"LenB", {1, 1, [](Call& c) { c.result().Set(c.text(0).GetLength()); }}},
        {"Convert", {2, 3, [](Call& c) {
             bool discard = c.count == 3 ? c.arg(2).ToBoolean(false) : true;
             c.result().Set(c.text(0).Convert(static_cast<const char*>(c.text(1)), discard));
         }}},
        {"Compare", {2, 2, [](Call& c) { c.result().Set(c.text(0).Compare(c.text(1))); }}},
        {"CompareNoCase", {2, 2, [](Call& c) { c.result().Set(c.text(0).CompareNoCase(c.text(1))); }}},
        {"StringToUInt", {1, 1, [](Call& c) { c.result().Set(c.arg(0).ToUInt(0)); }}},
        {"StringToHexString", {1, 1, [](Call& c) {
             CKLString s = c.text(0);
             c.result().Set(hexOf(reinterpret_cast<const unsigned char*>(static_cast<const char*>(s)), s.GetLength()));
         }}},
        {"BinaryToHexString", {1, 1, [](Call& c) {
             CKLByteArray b = c.bytes(0);
             c.result().Set(hexOf(b.GetBuffer(), b.GetDataLength()));
         }}},
        {"HexStringToBinary", {1, 1, [](Call& c) {
             CKLString h = c.text(0);
             CKLByteArray b;
             if (h.GetLength() > 0) {
                 b.AllocBuffer(h.GetLength());
                 std::vector<unsigned char> buffer(h.GetLength() + 1, 0);
                 int n = h.HexStringToByteArray(buffer.data(), h.GetLength());
                 if (n > 0)
                     b.Write(buffer.data(), n);
             }
             c.result().Set(b);
         }}},
        {"HexStringToString", {1, 1, [](Call& c) {
             CKLString h = c.text(0);
             CKLString s;
             if (h.GetLength() > 0) {
                 std::vector<unsigned char> buffer(h.GetLength() + 1, 0);
                 h.HexStringToByteArray(buffer.data(), h.GetLength());
                 s = reinterpret_cast<const char*>(buffer.data());
             }
             c.result().Set(s);
         }}},
        {"SubBinary", {2, 3, [](Call& c) {
             CKLByteArray b = c.bytes(0);
             int start = c.arg(1).ToInt(0);
             int length = b.GetDataLength();
             CKLByteArray out;
             if (start >= 0 && start < length) {
                 int count = length - start;
                 if (c.count == 3) {
                     int wanted = c.arg(2).ToInt(0);
                     if (static_cast<long long>(start) + wanted <= length)
                         count = wanted;
                 }
                 if (count < 0)
                     throw new EKLInvalidParamException("KLScript", "KLScript", __LINE__);
                 out = makeBytes(b.GetBuffer() + start, count);
             }
             c.result().Set(out);
         }}},
        {"DataLength", {1, 1, [](Call& c) { c.result().Set(c.bytes(0).GetDataLength()); }}},
        {"MergeBinary", {2, 2, [](Call& c) {
             CKLByteArray a = c.bytes(0), b = c.bytes(1);
             std::vector<unsigned char> all;
             if (a.GetDataLength() > 0)
                 all.insert(all.end(), a.GetBuffer(), a.GetBuffer() + a.GetDataLength());
             if (b.GetDataLength() > 0)
                 all.insert(all.end(), b.GetBuffer(), b.GetBuffer() + b.GetDataLength());
             c.result().Set(makeBytes(all.data(), static_cast<int>(all.size())));
         }}},
        {"StringToBinary", {1, 2, [](Call& c) {
             CKLVariant& v = c.arg(0);
             CKLVariant source = v;
             v.Convert(KL_VT_BYTEARRAY, source);
             c.result().Set(v.ToByteArray(nullptr, 0));
         }}},
        {"BinaryToString", {1, 2, [](Call& c) {
             CKLByteArray b = c.bytes(0);
             CKLString charset = c.count == 2 ? c.text(1) : CKLString("UTF-8");
             CKLString s;
             s.Assign(b.GetBuffer(), b.GetDataLength(), static_cast<const char*>(charset));
             c.result().Set(s);
         }}},
        {"ByteToBinary", {1, 1, [](Call& c) {
             unsigned char v = c.arg(0).ToByte(0);
             c.result().Set(makeBytes(&v, 1));
         }}},
        {"BinaryToByte", {1, 1, [](Call& c) {
             CKLByteArray b = c.bytes(0);
             if (b.GetDataLength() != 1)
                 throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                              "", 0);
             c.result().Set(b.GetBuffer()[0]);
         }}},
        {"UShortToBinary", {1, 2, [](Call& c) {
             unsigned char out[2];
             KL_BYTE_ORDER order = c.order(1);
             CKLByteOrder::ToBytes(c.arg(0).ToUShort(0), order ? order : CKLByteOrder::GetSystemByteOrder(), out);
             c.result().Set(makeBytes(out, 2));
         }}},
        {"BinaryToUShort", {1, 2, [](Call& c) {
             CKLByteArray b = c.bytes(0);
             unsigned short value = 0;
             if (b.GetBufferSize() >= 2) {
                 unsigned char head[2];
                 leadingBytes(b, head, 2);
                 KL_BYTE_ORDER order = c.order(1);
                 value = CKLByteOrder::ToUShort(order ? order : KL_BYTE_ORDER_BIG_ENDIAN, head);
             }
             c.result().Set(value);
         }}},
    };
    return table;
}

void uint32ToBinary(Call& c)
{
    unsigned char out[4];
    KL_BYTE_ORDER order = c.order(1);
    CKLByteOrder::ToBytes(c.arg(0).ToUInt32(0), order ? order : CKLByteOrder::GetSystemByteOrder(), out);
    c.result().Set(makeBytes(out, 4));
}

void binaryToUInt32(Call& c)
{
    CKLByteArray b = c.bytes(0);
    unsigned int value = 0;
    if (b.GetBufferSize() >= 4) {
        unsigned char head[4];
        leadingBytes(b, head, 4);
        KL_BYTE_ORDER order = c.order(1);
        value = CKLByteOrder::ToUInt32(order ? order : KL_BYTE_ORDER_BIG_ENDIAN, head);
    }
    c.result().Set(value);
}

void ipv4ToUInt32(Call& c)
{
    CKLString s = c.text(0);
    int p1 = s.Find('.');
    int p2 = p1 >= 0 ? s.Find('.', p1 + 1) : -1;
    int p3 = p2 >= 0 ? s.Find('.', p2 + 1) : -1;
    auto part = [&s](int from, int to) {
        if (from < 0 || to <= from)
            return 0u;
        return s.SubStringLetter(from, to - from).ToUInt32(0);
    };
    unsigned int a = part(0, p1 >= 0 ? p1 : 0);
    unsigned int b = p1 >= 0 ? part(p1 + 1, p2 >= 0 ? p2 : 0) : 0;
    unsigned int c3 = p2 >= 0 ? part(p2 + 1, p3 >= 0 ? p3 : 0) : 0;
    unsigned int d = p3 >= 0 ? part(p3 + 1, s.GetLetterLength()) : 0;
    c.result().Set(a << 24 | b << 16 | c3 << 8 | d);
}

const std::map<std::string, Entry>& moreBuiltins()
{
    static const std::map<std::string, Entry> table = {
        {"ULongToBinary", {1, 2, uint32ToBinary}},
        {"UInt32ToBinary", {1, 2, uint32ToBinary}},
        {"BinaryToULong", {1, 2, binaryToUInt32}},
        {"BinaryToUInt32", {1, 2, binaryToUInt32}},
        {"ConvertNetworkAddress", {2, 2, [](Call& c) {
             CKLSocketAddress address = c.arg(0).ToIPv4Address(nullptr);
             CKLSocketAddress mask = c.arg(1).ToIPv4Address(nullptr);
             address.ConvertNetworkAddress(mask);
             c.result().Set(address);
         }}},
        {"IsIPv4String", {1, 1, [](Call& c) {
             CKLString s = c.text(0);
             c.result().Set(s.GetLength() > 0 && CKLSocketAddress::IsEnableIPv4AddressString(s));
         }}},
        {"IPv4StringToULong", {1, 1, ipv4ToUInt32}},
        {"IPv4StringToUInt32", {1, 1, ipv4ToUInt32}},
    };
    return table;
}

} // namespace

bool CKLScript::isBasicFunction(const char* name)
{
    std::string key(name ? name : "");
    return builtins().count(key) || moreBuiltins().count(key);
}

bool CKLScript::execBasicFunction(const char* name, CKLScriptParams& params, const unsigned char* code)
{
    std::string key(name ? name : "");
    const Entry* entry = nullptr;
    auto found = builtins().find(key);
    if (found != builtins().end()) {
        entry = &found->second;
    } else {
        auto more = moreBuiltins().find(key);
        if (more == moreBuiltins().end())
            return false;
        entry = &more->second;
    }
    int count = params.GetCount();
    if (count < entry->minArgs || count > entry->maxArgs)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                     m_scriptName, CodePointerToLineNo(code));
    params.ClearReturn();
    Call call{params, count};
    try {
        entry->run(call);
    } catch (EKLScriptException* e) {
        e->SetScriptName(m_scriptName);
        e->SetScriptLineNo(CodePointerToLineNo(code));
        throw;
    }
    return true;
}
