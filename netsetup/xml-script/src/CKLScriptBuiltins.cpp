// The built-in functions that scripts call by name: text, hexadecimal, byte-array, integer and
// IPv4-address work.
#include <netsetup/xml-script/CKLScript.h>

#include "KLScriptBuiltins.h"
#include "KLScriptVariantAccess.h"

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using V = KLScriptVariantAccess;

// One call's arguments, each a value or a reference as the call got it, and its return value
// (empty when the built-in starts). A text or byte-array argument is read where it stands when
// reading it as a copy would give the same, so a call copies none of its arguments.
struct Call {
    // Bounds the caches below, which are indexed by argument number; the maxArgs of a table entry
    // must not exceed it.
    static constexpr int kMost = kKLScriptBuiltinArguments;
    Call(CKLVariant* const* arguments, int n, CKLVariant& answer) : args(arguments), count(n), returned(answer) {}
    CKLVariant* const* args;
    int count;
    CKLVariant& returned;
    // Converted arguments are kept here for the life of the call. The references that text() and
    // bytes() return therefore stay valid, and each argument has its own slot, so that Compare can
    // hold two texts at once.
    std::optional<CKLString> texts[kMost];
    std::optional<CKLByteArray> arrays[kMost];

    CKLVariant& arg(int i) { return *args[i]; }
    // An argument read as an "int" (ToInt with the default 0), an integer one cut to 32 bits in place.
    int integer(int i)
    {
        const CKLVariant& held = V::target(arg(i));
        // The cut keeps the low 32 bits: 4294967297 is read as 1.
        return V::isInteger(V::type(held)) ? static_cast<int>(V::integer64(held)) : arg(i).ToInt(0);
    }
    const CKLString& text(int i)
    {
        const CKLVariant& held = V::target(arg(i));
        if (V::plainText(held))
            return *V::text(held);
        if (!texts[i])
            texts[i].emplace(arg(i).ToString(nullptr));
        return *texts[i];
    }
    const CKLByteArray& bytes(int i)
    {
        const CKLVariant& held = V::target(arg(i));
        if (V::type(held) == KL_VT_BYTEARRAY)
            return *V::byteArray(held);
        if (!arrays[i])
            arrays[i].emplace(arg(i).ToByteArray(nullptr, 0));
        return *arrays[i];
    }
    CKLVariant& result() { return returned; }
    // A text answer, taken over rather than copied where a copy would not change it.
    void answer(CKLString&& text) { V::setText(returned, std::move(text)); }
    // 0 when no order argument matches.
    KL_BYTE_ORDER order(int i)
    {
        // A missing order and an unknown word both give 0, and each caller then chooses its own
        // default.
        if (count <= i)
            return static_cast<KL_BYTE_ORDER>(0);
        const CKLString& t = text(i);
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
    // With n at 0 the pointer is not touched, so it may be null, as it can be for two empty arrays
    // in MergeBinary.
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
    // Zeroed first, so that short data is filled up at its end: the two bytes 01 02 at width 4
    // become 01 02 00 00.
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

CKLString hexOf(const unsigned char* p, int n)
{
    CKLString hex;
    // An empty input gives the empty text without its pointer being used.
    if (n > 0)
        hex.ByteArrayToHexString(p, n, true);
    return hex;
}

void uint32ToBinary(Call& c)
{
    unsigned char out[4];
    KL_BYTE_ORDER order = c.order(1);
    // Without an order argument the number is written in the machine's own order, while
    // leadingNumber reads big-endian. On a little-endian machine 1 is written as 01 00 00 00,
    // which reads back as 16777216 unless both calls name the same order.
    CKLByteOrder::ToBytes(c.arg(0).ToUInt32(0), order ? order : CKLByteOrder::GetSystemByteOrder(), out);
    c.result().Set(makeBytes(out, 4));
}

// The number the first bytes of argument 1's buffer hold, in the order argument 2 names and
// big-endian without one; 0 when the buffer is shorter than the number.
template <typename T>
T leadingNumber(Call& c, T (*read)(KL_BYTE_ORDER, const unsigned char*))
{
    const CKLByteArray& b = c.bytes(0);
    // This tests the size of the buffer, not the length of the data. A four-byte buffer that holds
    // only the bytes 01 02 passes and gives 0x01020000, or 16908288, in big-endian order.
    if (b.GetBufferSize() < static_cast<int>(sizeof(T)))
        return 0;
    unsigned char head[sizeof(T)];
    leadingBytes(b, head, sizeof(T));
    KL_BYTE_ORDER order = c.order(1);
    return read(order ? order : KL_BYTE_ORDER_BIG_ENDIAN, head);
}

void binaryToUInt32(Call& c) { c.result().Set(leadingNumber<unsigned int>(c, CKLByteOrder::ToUInt32)); }

void ipv4ToUInt32(Call& c)
{
    const CKLString& s = c.text(0);
    int p1 = s.Find('.');
    int p2 = p1 >= 0 ? s.Find('.', p1 + 1) : -1;
    int p3 = p2 >= 0 ? s.Find('.', p2 + 1) : -1;
    // Gives 0 for an empty part. The callers pass 0 as the end when the closing dot is missing, so
    // of "10.1" only the 10 is counted.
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

} // namespace

// The argument limits include both ends, and callBuiltin checks them before run starts, so run may
// use the first minArgs arguments without a test and must look at the count for the others.
struct KLScriptBuiltin {
    int minArgs;
    int maxArgs;
    void (*run)(Call&);
};

namespace {

// The table is built on first use and not changed afterwards, so the pointers that
// KLScriptFindBuiltin hands out stay valid. Names are compared with their case.
const std::map<std::string, KLScriptBuiltin>& builtins()
{
    static const std::map<std::string, KLScriptBuiltin> table = {
        {"Mid", {2, 3, [](Call& c) {
             const CKLString& s = c.text(0);
             int length = s.GetLetterLength();
             // Start and count are each held to the length of the text, not to what is left after
             // the start. In a text of 5 letters, start 3 and count 9 become 3 and 5, and their
             // sum stays small.
             int start = clampTo(c.arg(1).ToInt(0), length);
             c.answer(c.count == 3 ? s.SubStringLetter(start, clampTo(c.arg(2).ToInt(0), length))
                                   : s.SubStringLetter(start));
         }}},
        {"MidB", {2, 3, [](Call& c) {
             const CKLString& s = c.text(0);
             int length = V::length(s);
             int start = clampTo(c.integer(1), length);
             int count = c.count == 3 ? clampTo(c.integer(2), length) : length;
             // When V::substring returns false it has not given the answer, and the part is cut
             // out with SubString instead.
             if (!V::substring(c.result(), s, start, count))
                 c.answer(s.SubString(start, count));
         }}},
        {"Len", {1, 1, [](Call& c) { c.result().Set(c.text(0).GetLetterLength()); }}},
        {"LenB", {1, 1, [](Call& c) { V::setInteger(c.result(), V::length(c.text(0))); }}},
        {"Convert", {2, 3, [](Call& c) {
             // Without a third argument discard is true, unlike the false that an unconvertible
             // third argument falls back to.
             bool discard = c.count == 3 ? c.arg(2).ToBoolean(false) : true;
             c.answer(c.text(0).Convert(static_cast<const char*>(c.text(1)), discard));
         }}},
        {"Compare", {2, 2, [](Call& c) { V::setInteger(c.result(), c.text(0).Compare(c.text(1))); }}},
        {"CompareNoCase", {2, 2, [](Call& c) { c.result().Set(c.text(0).CompareNoCase(c.text(1))); }}},
        {"StringToUInt", {1, 1, [](Call& c) { c.result().Set(c.arg(0).ToUInt(0)); }}},
        {"StringToHexString", {1, 1, [](Call& c) {
             const CKLString& s = c.text(0);
             c.answer(hexOf(reinterpret_cast<const unsigned char*>(static_cast<const char*>(s)), s.GetLength()));
         }}},
        {"BinaryToHexString", {1, 1, [](Call& c) {
             const CKLByteArray& b = c.bytes(0);
             c.answer(hexOf(b.GetBuffer(), b.GetDataLength()));
         }}},
        {"HexStringToBinary", {1, 1, [](Call& c) {
             const CKLString& h = c.text(0);
             CKLByteArray b;
             if (h.GetLength() > 0) {
                 // The hex text's length is more room than needed, since two digits make one byte:
                 // "0102" allocates 4 bytes for 2 of data.
                 b.AllocBuffer(h.GetLength());
                 std::vector<unsigned char> buffer(h.GetLength() + 1, 0);
                 int n = h.HexStringToByteArray(buffer.data(), h.GetLength());
                 if (n > 0)
                     b.Write(buffer.data(), n);
             }
             c.result().Set(b);
         }}},
        {"HexStringToString", {1, 1, [](Call& c) {
             const CKLString& h = c.text(0);
             CKLString s;
             if (h.GetLength() > 0) {
                 // The extra zero byte ends the text even if the whole buffer is filled. The
                 // assignment below reads up to the first zero, so "410042" gives "A".
                 std::vector<unsigned char> buffer(h.GetLength() + 1, 0);
                 h.HexStringToByteArray(buffer.data(), h.GetLength());
                 s = reinterpret_cast<const char*>(buffer.data());
             }
             c.answer(std::move(s));
         }}},
        {"SubBinary", {2, 3, [](Call& c) {
             const CKLByteArray& b = c.bytes(0);
             int start = c.arg(1).ToInt(0);
             int length = b.GetDataLength();
             CKLByteArray out;
             // A start that is negative or at or past the end gives an empty array, and the count
             // is then not looked at.
             if (start >= 0 && start < length) {
                 int count = length - start;
                 if (c.count == 3) {
                     int wanted = c.arg(2).ToInt(0);
                     // Added in 64 bits so that a large count cannot overflow. A count that
                     // reaches too far means the rest: of 10 bytes, start 4 and count 9 give 6.
                     if (static_cast<long long>(start) + wanted <= length)
                         count = wanted;
                 }
                 // A negative count passes the test above, as 4 + -1 is below the length, and is
                 // refused here.
                 if (count < 0)
                     throw new EKLInvalidParamException("KLScript", "KLScript", __LINE__);
                 out = makeBytes(b.GetBuffer() + start, count);
             }
             c.result().Set(out);
         }}},
        {"DataLength", {1, 1, [](Call& c) { c.result().Set(c.bytes(0).GetDataLength()); }}},
        {"MergeBinary", {2, 2, [](Call& c) {
             const CKLByteArray& a = c.bytes(0);
             const CKLByteArray& b = c.bytes(1);
             std::vector<unsigned char> all;
             if (a.GetDataLength() > 0)
                 all.insert(all.end(), a.GetBuffer(), a.GetBuffer() + a.GetDataLength());
             if (b.GetDataLength() > 0)
                 all.insert(all.end(), b.GetBuffer(), b.GetBuffer() + b.GetDataLength());
             c.result().Set(makeBytes(all.data(), static_cast<int>(all.size())));
         }}},
        // The argument converted to a byte array; a second argument is taken and not used.
        {"StringToBinary", {1, 2, [](Call& c) {
             CKLVariant converted;
             converted.Convert(KL_VT_BYTEARRAY, c.arg(0));
             c.result().Set(converted.ToByteArray(nullptr, 0));
         }}},
        {"BinaryToString", {1, 2, [](Call& c) {
             const CKLByteArray& b = c.bytes(0);
             CKLString s;
             s.Assign(b.GetBuffer(), b.GetDataLength(), c.count == 2 ? static_cast<const char*>(c.text(1)) : "UTF-8");
             c.answer(std::move(s));
         }}},
        {"ByteToBinary", {1, 1, [](Call& c) {
             unsigned char v = c.arg(0).ToByte(0);
             c.result().Set(makeBytes(&v, 1));
         }}},
        {"BinaryToByte", {1, 1, [](Call& c) {
             const CKLByteArray& b = c.bytes(0);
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
             c.result().Set(leadingNumber<unsigned short>(c, CKLByteOrder::ToUShort));
         }}},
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
             // The empty text is answered with false without asking the address class.
             const CKLString& s = c.text(0);
             c.result().Set(s.GetLength() > 0 && CKLSocketAddress::IsEnableIPv4AddressString(s));
         }}},
        {"IPv4StringToULong", {1, 1, ipv4ToUInt32}},
        {"IPv4StringToUInt32", {1, 1, ipv4ToUInt32}},
    };
    return table;
}

} // namespace

// Returns null for a name that is not in the table. A null name is looked up as the empty text,
// which has no entry.
const KLScriptBuiltin* KLScriptFindBuiltin(const char* name)
{
    auto found = builtins().find(name ? name : "");
    return found == builtins().end() ? nullptr : &found->second;
}

// False means that the name is no built-in and nothing was done; a wrong argument count for a
// known name is an exception instead.
bool CKLScript::execBasicFunction(const char* name, CKLScriptParams& params, const unsigned char* code)
{
    const KLScriptBuiltin* builtin = KLScriptFindBuiltin(name);
    if (!builtin)
        return false;
    int count = params.GetCount();
    CKLVariant* args[Call::kMost] = {};
    // Arguments beyond the array are left out, but the full count is passed on, so callBuiltin
    // refuses such a call before a missing one is read.
    for (int i = 0; i < count && i < Call::kMost; ++i)
        args[i] = params.GetAt(i);
    callBuiltin(*builtin, args, count, *params.GetReturn(), code);
    return true;
}

// Runs a built-in that has already been found. The result is emptied before the arguments are
// read, so it must not be one of them.
void CKLScript::callBuiltin(const KLScriptBuiltin& builtin, CKLVariant* const* args, int count, CKLVariant& result,
                            const unsigned char* code)
{
    if (count < builtin.minArgs || count > builtin.maxArgs)
        throw new EKLScriptException("KLScript", "KLScript", __LINE__, EKLScriptException::PARAMS_COUNT_ERROR,
                                     m_scriptName, CodePointerToLineNo(code));
    V::reset(result);
    Call call(args, count, result);
    try {
        builtin.run(call);
    } catch (EKLScriptException* e) {
        e->SetScriptName(m_scriptName);
        e->SetScriptLineNo(CodePointerToLineNo(code));
        throw;
    }
}
