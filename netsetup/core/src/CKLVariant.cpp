// The engine's tagged value.
#include <netsetup/core/CKLVariant.h>

#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLDateTime.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLStringStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLVariantDocument.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#define KL_VARIANT_THROW(Type) throw new Type(KL_STD_TAG, "KLVariant", __LINE__)

namespace {

// Float to integer without undefined behaviour: NaN gives 0, values outside the range saturate.
template <typename I>
I truncateTo(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (value >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

bool isOwnedType(_KL_VALUE_TYPE type)
{
    return type >= KL_VT_STRING && type <= KL_VT_XMLDOCUMENT;
}

} // namespace

CKLVariant::CKLVariant() : m_type(KL_VT_EMPTY), m_modify(false)
{
    m_value.raw = 0;
}

CKLVariant::CKLVariant(const CKLVariant& other) : CKLVariant()
{
    operator=(other);
}

CKLVariant::~CKLVariant()
{
    freeValue();
}

CKLVariant& CKLVariant::operator=(const CKLVariant& other)
{
    Copy(other, true);
    return *this;
}

void CKLVariant::freeValue()
{
    switch (m_type) {
    case KL_VT_STRING: delete m_value.str; break;
    case KL_VT_BYTEARRAY: delete m_value.bytes; break;
    case KL_VT_DATETIME: delete m_value.date; break;
    case KL_VT_IPV4ADDRESS: delete m_value.address; break;
    case KL_VT_XMLDOCUMENT: delete m_value.xml; break;
    default: break;
    }
    m_value.raw = 0;
    m_type = KL_VT_EMPTY;
}

void CKLVariant::Clear()
{
    freeValue();
    m_modify = false;
}

void CKLVariant::AllocValue(_KL_VALUE_TYPE type)
{
    if (m_type == type)
        return;
    freeValue();
    try {
        switch (type) {
        case KL_VT_STRING: m_value.str = new CKLString(KL_CHARSET_UTF8); break;
        case KL_VT_BYTEARRAY: m_value.bytes = new CKLByteArray(); break;
        case KL_VT_DATETIME: m_value.date = new CKLDateTime(); break;
        case KL_VT_IPV4ADDRESS: m_value.address = new CKLSocketAddress(); break;
        case KL_VT_XMLDOCUMENT: m_value.xml = IKLVariantDocument::Create(); break;
        default: break;
        }
    } catch (std::bad_alloc&) {
        m_value.raw = 0;
        KL_VARIANT_THROW(EKLMemoryAllocException);
    }
    m_type = type;
    m_modify = true;
}

_KL_VALUE_TYPE CKLVariant::GetValueType() const { return m_type; }

_KL_VALUE_TYPE CKLVariant::GetRealValueType() const
{
    if (m_type == KL_VT_VARIANTPTR)
        return m_value.variant->GetRealValueType();
    if (m_type == KL_VT_OBJECTIF) {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.GetRealValueType();
    }
    return m_type;
}

void CKLVariant::requireTag(_KL_VALUE_TYPE a, _KL_VALUE_TYPE b) const
{
    if (m_type != a && (b == KL_VT_EMPTY || m_type != b))
        KL_VARIANT_THROW(EKLInvalidCallException);
    if (isOwnedType(m_type) || m_type == KL_VT_VARIANTPTR || m_type == KL_VT_OBJECTIF) {
        if (!objectPointer())
            KL_VARIANT_THROW(EKLNullObjectException);
    }
}

void* CKLVariant::objectPointer() const
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(m_value.raw));
}

bool CKLVariant::GetBoolean() const { requireTag(KL_VT_BOOLEAN); return m_value.b; }
char CKLVariant::GetChar() const { requireTag(KL_VT_CHAR); return m_value.c; }
unsigned char CKLVariant::GetByte() const { requireTag(KL_VT_BYTE); return m_value.uc; }
short CKLVariant::GetShort() const { requireTag(KL_VT_SHORT); return m_value.s; }
unsigned short CKLVariant::GetUShort() const { requireTag(KL_VT_USHORT); return m_value.us; }
int CKLVariant::GetInt() const { requireTag(KL_VT_INT, KL_VT_INT32); return m_value.i; }
unsigned int CKLVariant::GetUInt() const { requireTag(KL_VT_UINT, KL_VT_UINT32); return m_value.ui; }
int CKLVariant::GetInt32() const { requireTag(KL_VT_INT, KL_VT_INT32); return m_value.i; }
unsigned int CKLVariant::GetUInt32() const { requireTag(KL_VT_UINT, KL_VT_UINT32); return m_value.ui; }
long long CKLVariant::GetInt64() const { requireTag(KL_VT_INT64); return m_value.ll; }
unsigned long long CKLVariant::GetUInt64() const { requireTag(KL_VT_UINT64); return m_value.ull; }
float CKLVariant::GetFloat() const { requireTag(KL_VT_FLOAT); return m_value.f; }
double CKLVariant::GetDouble() const { requireTag(KL_VT_DOUBLE); return m_value.d; }
const CKLString& CKLVariant::GetString() const { requireTag(KL_VT_STRING); return *m_value.str; }
const unsigned char* CKLVariant::GetByteArray() const
{
    requireTag(KL_VT_BYTEARRAY);
    return m_value.bytes->GetBuffer();
}
const CKLDateTime& CKLVariant::GetDateTime() const { requireTag(KL_VT_DATETIME); return *m_value.date; }
const CKLSocketAddress& CKLVariant::GetIPv4Address() const
{
    requireTag(KL_VT_IPV4ADDRESS);
    return *m_value.address;
}
const IKLVariantDocument& CKLVariant::GetXmlDocument() const { requireTag(KL_VT_XMLDOCUMENT); return *m_value.xml; }
CKLVariant* CKLVariant::GetVariantPtr() const { requireTag(KL_VT_VARIANTPTR); return m_value.variant; }
IKLVariantObjectIF* CKLVariant::GetObjectIF() const { requireTag(KL_VT_OBJECTIF); return m_value.object; }

int CKLVariant::GetLength() const
{
    switch (m_type) {
    case KL_VT_BOOLEAN: case KL_VT_CHAR: case KL_VT_BYTE: return 1;
    case KL_VT_SHORT: case KL_VT_USHORT: return 2;
    case KL_VT_INT: case KL_VT_UINT: case KL_VT_INT32: case KL_VT_UINT32: case KL_VT_FLOAT: return 4;
    case KL_VT_INT64: case KL_VT_UINT64: case KL_VT_DOUBLE: return 8;
    case KL_VT_STRING: return m_value.str->GetLength();
    case KL_VT_BYTEARRAY: return m_value.bytes->GetDataLength();
    case KL_VT_DATETIME: return m_value.date->GetLength();
    case KL_VT_IPV4ADDRESS: return m_value.address->GetIPAddressSize();
    case KL_VT_XMLDOCUMENT: return m_value.xml->DocumentText().GetLength();
    case KL_VT_VARIANTPTR: return m_value.variant->GetLength();
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.GetLength();
    }
    default: return 0;
    }
}

bool CKLVariant::IsNumeric() const
{
    switch (m_type) {
    case KL_VT_BYTEARRAY: case KL_VT_DATETIME: case KL_VT_IPV4ADDRESS: case KL_VT_XMLDOCUMENT: return false;
    case KL_VT_STRING: return m_value.str->IsNumeric();
    case KL_VT_VARIANTPTR: return m_value.variant->IsNumeric();
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.IsNumeric();
    }
    default: return true;
    }
}

// ---- setters

template <typename T>
void CKLVariant::setScalar(_KL_VALUE_TYPE type, T value)
{
    AllocValue(type);
    T* cell = reinterpret_cast<T*>(&m_value.raw);
    if (*cell != value) {
        *cell = value;
        m_modify = true;
    }
}

void CKLVariant::SetEmpty()
{
    if (m_type == KL_VT_EMPTY)
        return;
    freeValue();
    m_modify = true;
}

void CKLVariant::Set(bool value) { setScalar(KL_VT_BOOLEAN, value); }
void CKLVariant::Set(char value) { setScalar(KL_VT_CHAR, value); }
void CKLVariant::Set(unsigned char value) { setScalar(KL_VT_BYTE, value); }
void CKLVariant::Set(short value) { setScalar(KL_VT_SHORT, value); }
void CKLVariant::Set(unsigned short value) { setScalar(KL_VT_USHORT, value); }
void CKLVariant::Set(int value) { setScalar(KL_VT_INT, static_cast<int32_t>(value)); }
void CKLVariant::Set(unsigned int value) { setScalar(KL_VT_UINT, static_cast<uint32_t>(value)); }
void CKLVariant::Set(long long value) { setScalar(KL_VT_INT64, static_cast<int64_t>(value)); }
void CKLVariant::Set(unsigned long long value) { setScalar(KL_VT_UINT64, static_cast<uint64_t>(value)); }

// A NaN never equals, so it is always stored and always marks the variant.
void CKLVariant::Set(float value) { setScalar(KL_VT_FLOAT, value); }
void CKLVariant::Set(double value) { setScalar(KL_VT_DOUBLE, value); }

void CKLVariant::Set(unsigned char* bytes, int length)
{
    AllocValue(KL_VT_BYTEARRAY);
    if (m_value.bytes->Equals(bytes, length))
        return;
    if (m_value.bytes->GetBufferSize() < length)
        m_value.bytes->AllocBuffer(length);
    m_value.bytes->Clear();
    m_value.bytes->Write(bytes, length);
    m_modify = true;
}

void CKLVariant::Set(const CKLByteArray& value)
{
    AllocValue(KL_VT_BYTEARRAY);
    if (m_value.bytes->Equals(value))
        return;
    *m_value.bytes = value;
    m_modify = true;
}

void CKLVariant::Set(const CKLDateTime& value)
{
    AllocValue(KL_VT_DATETIME);
    if (m_value.date->Equals(value))
        return;
    *m_value.date = value;
    m_modify = true;
}

void CKLVariant::Set(const IKLVariantDocument& value)
{
    AllocValue(KL_VT_XMLDOCUMENT);
    if (m_value.xml == &value || m_value.xml->EqualsDocument(value))
        return;
    m_value.xml->AssignDocument(value);
    m_modify = true;
}

void CKLVariant::Set(CKLVariant* value)
{
    if (!value) {
        if (m_type != KL_VT_EMPTY)
            m_modify = true;
        freeValue();
        return;
    }
    AllocValue(KL_VT_VARIANTPTR);
    if (m_value.variant != value) {
        m_value.variant = value;
        m_modify = true;
    }
}

void CKLVariant::Set(IKLVariantObjectIF* value)
{
    if (!value) {
        if (m_type != KL_VT_EMPTY)
            m_modify = true;
        freeValue();
        return;
    }
    AllocValue(KL_VT_OBJECTIF);
    if (m_value.object != value) {
        m_value.object = value;
        m_modify = true;
    }
}

void CKLVariant::Set(const char* text, KL_CHARSET charset)
{
    AllocValue(KL_VT_STRING);
    if (m_value.str->Compare(text ? text : "") == 0)
        return;
    *m_value.str = text ? text : "";
    m_value.str->SetCharset(charset);
    m_modify = true;
}

void CKLVariant::Set(const CKLString& value)
{
    AllocValue(KL_VT_STRING);
    // The same bytes are the same text: one length and memory compare, not a walk by character.
    const int length = value.GetLength();
    if (m_value.str == &value
        || (m_value.str->GetLength() == length
            && std::memcmp(static_cast<const char*>(*m_value.str), static_cast<const char*>(value),
                           static_cast<size_t>(length)) == 0))
        return;
    *m_value.str = value;
    m_modify = true;
}

void CKLVariant::Set(const CKLSocketAddress& value)
{
    AllocValue(KL_VT_IPV4ADDRESS);
    if (m_value.address == &value || m_value.address->Compare(value) == 0)
        return;
    *m_value.address = value;
    m_modify = true;
}

void CKLVariant::SetTimeZone(int minutes)
{
    if (m_type != KL_VT_DATETIME)
        return;
    m_value.date->SetTimeZone(minutes);
    m_modify = true;
}

void CKLVariant::SetFaxTime(bool faxTime)
{
    if (m_type != KL_VT_DATETIME)
        return;
    m_value.date->SetFaxTime(faxTime);
    m_modify = true;
}

// ---- copying

void CKLVariant::Copy(const CKLVariant& source, bool copyModify)
{
    if (&source == this) {
        if (copyModify)
            m_modify = source.m_modify;
        return;
    }
    switch (source.m_type) {
    case KL_VT_BOOLEAN: Set(source.m_value.b); break;
    case KL_VT_CHAR: Set(source.m_value.c); break;
    case KL_VT_BYTE: Set(source.m_value.uc); break;
    case KL_VT_SHORT: Set(source.m_value.s); break;
    case KL_VT_USHORT: Set(source.m_value.us); break;
    case KL_VT_INT: case KL_VT_INT32: Set(static_cast<int>(source.m_value.i)); break;
    case KL_VT_UINT: case KL_VT_UINT32: Set(static_cast<unsigned int>(source.m_value.ui)); break;
    case KL_VT_INT64: Set(static_cast<long long>(source.m_value.ll)); break;
    case KL_VT_UINT64: Set(static_cast<unsigned long long>(source.m_value.ull)); break;
    case KL_VT_FLOAT: Set(source.m_value.f); break;
    case KL_VT_DOUBLE: Set(source.m_value.d); break;
    case KL_VT_STRING: Set(*source.m_value.str); break;
    case KL_VT_BYTEARRAY: Set(*source.m_value.bytes); break;
    case KL_VT_DATETIME: Set(*source.m_value.date); break;
    case KL_VT_IPV4ADDRESS: Set(*source.m_value.address); break;
    case KL_VT_XMLDOCUMENT: Set(*source.m_value.xml); break;
    case KL_VT_VARIANTPTR: Set(source.m_value.variant); break;
    case KL_VT_OBJECTIF: Set(source.m_value.object); break;
    default: SetEmpty(); break;
    }
    if (copyModify)
        m_modify = source.m_modify;
}

void CKLVariant::Assign(const CKLVariant& source)
{
    if (m_type == KL_VT_VARIANTPTR) {
        m_value.variant->Assign(source);
        return;
    }
    if (m_type == KL_VT_OBJECTIF) {
        m_value.object->AssignVariant(source);
        return;
    }
    if (source.m_type == KL_VT_VARIANTPTR) {
        Assign(*source.m_value.variant);
        return;
    }
    if (source.m_type == KL_VT_OBJECTIF) {
        CKLVariant temporary;
        source.m_value.object->ToVariant(temporary);
        Assign(temporary);
        return;
    }
    Copy(source, false);
}

void CKLVariant::Convert(_KL_VALUE_TYPE type, const CKLVariant& source)
{
    if (type > KL_VT_OBJECTIF || type < KL_VT_EMPTY)
        return;
    // Reading first keeps a conversion from itself sound.
    switch (type) {
    case KL_VT_EMPTY: SetEmpty(); break;
    case KL_VT_BOOLEAN: Set(source.ToBoolean(false)); break;
    case KL_VT_CHAR: Set(source.ToChar(0)); break;
    case KL_VT_BYTE: Set(source.ToByte(0)); break;
    case KL_VT_SHORT: Set(source.ToShort(0)); break;
    case KL_VT_USHORT: Set(source.ToUShort(0)); break;
    case KL_VT_INT: Set(source.ToInt(0)); break;
    case KL_VT_UINT: Set(source.ToUInt(0)); break;
    case KL_VT_INT32: Set(static_cast<int>(source.ToInt32(0))); break;
    case KL_VT_UINT32: Set(static_cast<unsigned int>(source.ToUInt32(0))); break;
    case KL_VT_INT64: Set(source.ToInt64(0)); break;
    case KL_VT_UINT64: Set(source.ToUInt64(0)); break;
    case KL_VT_FLOAT: Set(source.ToFloat(0.0f)); break;
    case KL_VT_DOUBLE: Set(source.ToDouble(0.0)); break;
    case KL_VT_STRING: { CKLString v = source.ToString(nullptr); Set(v); break; }
    case KL_VT_BYTEARRAY: { CKLByteArray v = source.ToByteArray(nullptr, 0); Set(v); break; }
    case KL_VT_DATETIME: { CKLDateTime v = source.ToDateTime(); Set(v); break; }
    case KL_VT_IPV4ADDRESS: { CKLSocketAddress v = source.ToIPv4Address(nullptr); Set(v); break; }
    case KL_VT_XMLDOCUMENT:
        if (source.m_type == KL_VT_XMLDOCUMENT) {
            Set(*source.m_value.xml);
        } else {
            CKLStringStream stream;
            stream.SetString(source.ToString(nullptr));
            AllocValue(KL_VT_XMLDOCUMENT);
            m_value.xml->Load(stream);
        }
        break;
    case KL_VT_VARIANTPTR:
        if (source.m_type == KL_VT_VARIANTPTR)
            Set(source.m_value.variant);
        else
            SetEmpty();
        break;
    case KL_VT_OBJECTIF:
        if (source.m_type == KL_VT_OBJECTIF)
            Set(source.m_value.object);
        else
            SetEmpty();
        break;
    }
}

bool CKLVariant::Equals(const CKLVariant& other) const
{
    switch (m_type) {
    case KL_VT_EMPTY: return other.m_type == KL_VT_EMPTY;
    case KL_VT_BOOLEAN: return m_value.b == other.ToBoolean(false);
    case KL_VT_CHAR: return m_value.c == other.ToChar(0);
    case KL_VT_BYTE: return m_value.uc == other.ToByte(0);
    case KL_VT_SHORT: return m_value.s == other.ToShort(0);
    case KL_VT_USHORT: return m_value.us == other.ToUShort(0);
    case KL_VT_INT: case KL_VT_INT32: return m_value.i == other.ToInt(0);
    case KL_VT_UINT: case KL_VT_UINT32: return m_value.ui == other.ToUInt(0);
    case KL_VT_INT64: return m_value.ll == other.ToInt64(0);
    case KL_VT_UINT64: return m_value.ull == other.ToUInt64(0);
    case KL_VT_FLOAT: return m_value.f == other.ToFloat(0.0f);
    case KL_VT_DOUBLE: return m_value.d == other.ToDouble(0.0);
    case KL_VT_STRING: return *m_value.str == other.ToString(nullptr);
    case KL_VT_BYTEARRAY: return m_value.bytes->Equals(other.ToByteArray(nullptr, 0));
    case KL_VT_DATETIME: { CKLDateTime v = other.ToDateTime(); return m_value.date->Equals(v); }
    case KL_VT_IPV4ADDRESS: return m_value.address->Compare(other.ToIPv4Address(nullptr)) == 0;
    case KL_VT_XMLDOCUMENT:
        return other.m_type == KL_VT_XMLDOCUMENT && m_value.xml->EqualsDocument(*other.m_value.xml);
    case KL_VT_VARIANTPTR: return m_value.variant->Equals(other);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.Equals(other);
    }
    default: return false;
    }
}

// ---- readers

namespace {
enum IntKind { K_CHAR, K_BYTE, K_SHORT, K_USHORT, K_INT, K_UINT, K_INT32, K_UINT32, K_INT64, K_UINT64 };

int kindWidth(IntKind kind)
{
    switch (kind) {
    case K_CHAR: case K_BYTE: return 1;
    case K_SHORT: case K_USHORT: return 2;
    case K_INT64: case K_UINT64: return 8;
    default: return 4;
    }
}
} // namespace

// Reads any integer kind: the stored value as a 64-bit two's-complement pattern that the caller
// narrows. Returns false where the default applies.
static bool readIntegerPattern(const CKLVariant& v, IntKind kind, uint64_t defaultPattern, uint64_t& out);

template <typename T>
static T readIntegral(const CKLVariant& v, IntKind kind, T defaultValue)
{
    uint64_t pattern = 0;
    uint64_t def = static_cast<uint64_t>(static_cast<int64_t>(defaultValue));
    if (!std::numeric_limits<T>::is_signed)
        def = static_cast<uint64_t>(defaultValue);
    if (!readIntegerPattern(v, kind, def, pattern))
        return defaultValue;
    return static_cast<T>(pattern);
}

static bool readIntegerPattern(const CKLVariant& v, IntKind kind, uint64_t defaultPattern, uint64_t& out)
{
    switch (v.GetValueType()) {
    case KL_VT_BOOLEAN: out = v.GetBoolean() ? 1 : 0; return true;
    case KL_VT_CHAR: out = static_cast<uint64_t>(static_cast<int64_t>(v.GetChar())); return true;
    case KL_VT_BYTE: out = v.GetByte(); return true;
    case KL_VT_SHORT: out = static_cast<uint64_t>(static_cast<int64_t>(v.GetShort())); return true;
    case KL_VT_USHORT: out = v.GetUShort(); return true;
    case KL_VT_INT: case KL_VT_INT32: out = static_cast<uint64_t>(static_cast<int64_t>(v.GetInt())); return true;
    case KL_VT_UINT: case KL_VT_UINT32: out = v.GetUInt(); return true;
    case KL_VT_INT64: out = static_cast<uint64_t>(v.GetInt64()); return true;
    case KL_VT_UINT64: out = v.GetUInt64(); return true;
    case KL_VT_FLOAT: case KL_VT_DOUBLE: {
        double d = v.GetValueType() == KL_VT_FLOAT ? v.GetFloat() : v.GetDouble();
        if (kind == K_UINT64) {
            if (std::isnan(d) || d <= 0.0)
                out = d <= -1.0 ? static_cast<uint64_t>(truncateTo<int64_t>(d)) : 0;
            else
                out = d >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(d);
        } else if (kind == K_UINT || kind == K_UINT32 || kind == K_INT64) {
            out = static_cast<uint64_t>(truncateTo<int64_t>(d));
        } else {
            out = static_cast<uint64_t>(static_cast<int64_t>(truncateTo<int32_t>(d)));
        }
        return true;
    }
    case KL_VT_STRING: {
        const CKLString& s = v.GetString();
        switch (kind) {
        case K_CHAR: case K_SHORT: case K_INT: case K_INT32:
            out = static_cast<uint64_t>(static_cast<int64_t>(s.ToInt32(static_cast<int32_t>(defaultPattern))));
            return true;
        case K_INT64: out = static_cast<uint64_t>(s.ToInt64(static_cast<int64_t>(defaultPattern))); return true;
        case K_UINT64: out = s.ToUInt64(defaultPattern); return true;
        default: out = s.ToUInt32(static_cast<uint32_t>(defaultPattern)); return true;
        }
    }
    case KL_VT_BYTEARRAY: {
        CKLByteArray bytes = v.ToByteArray(nullptr, 0);
        int width = kindWidth(kind);
        // Exactly the width is read; anything else gives the default, never a read past the data.
        if (bytes.GetDataLength() != width)
            return false;
        const unsigned char* p = bytes.GetBuffer();
        KL_BYTE_ORDER order = CKLByteOrder::GetSystemByteOrder();
        switch (width) {
        case 1: out = p[0]; break;
        case 2: out = CKLByteOrder::ToUShort(order, p); break;
        case 4: out = CKLByteOrder::ToUInt32(order, p); break;
        default: out = CKLByteOrder::ToUInt64(order, p); break;
        }
        return true;
    }
    case KL_VT_VARIANTPTR: return readIntegerPattern(*v.GetVariantPtr(), kind, defaultPattern, out);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        v.GetObjectIF()->ToVariant(temporary);
        return readIntegerPattern(temporary, kind, defaultPattern, out);
    }
    default: return false;
    }
}

bool CKLVariant::ToBoolean(bool defaultValue) const
{
    switch (m_type) {
    case KL_VT_BOOLEAN: return m_value.b;
    case KL_VT_CHAR: return m_value.c != 0;
    case KL_VT_BYTE: return m_value.uc != 0;
    case KL_VT_SHORT: return m_value.s != 0;
    case KL_VT_USHORT: return m_value.us != 0;
    case KL_VT_INT: case KL_VT_INT32: return m_value.i != 0;
    case KL_VT_UINT: case KL_VT_UINT32: return m_value.ui != 0;
    case KL_VT_INT64: return m_value.ll != 0;
    case KL_VT_UINT64: return m_value.ull != 0;
    case KL_VT_FLOAT: return m_value.f != 0.0f;
    case KL_VT_DOUBLE: return m_value.d != 0.0;
    case KL_VT_STRING: return m_value.str->ToBoolean(defaultValue);
    case KL_VT_VARIANTPTR: return m_value.variant->ToBoolean(defaultValue);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.ToBoolean(defaultValue);
    }
    default: return defaultValue;
    }
}

char CKLVariant::ToChar(char d) const { return readIntegral<char>(*this, K_CHAR, d); }
unsigned char CKLVariant::ToByte(unsigned char d) const { return readIntegral<unsigned char>(*this, K_BYTE, d); }
short CKLVariant::ToShort(short d) const { return readIntegral<short>(*this, K_SHORT, d); }
unsigned short CKLVariant::ToUShort(unsigned short d) const { return readIntegral<unsigned short>(*this, K_USHORT, d); }
int CKLVariant::ToInt(int d) const { return readIntegral<int>(*this, K_INT, d); }
unsigned int CKLVariant::ToUInt(unsigned int d) const { return readIntegral<unsigned int>(*this, K_UINT, d); }
int CKLVariant::ToInt32(int d) const { return readIntegral<int>(*this, K_INT32, d); }
unsigned int CKLVariant::ToUInt32(unsigned int d) const { return readIntegral<unsigned int>(*this, K_UINT32, d); }
long long CKLVariant::ToInt64(long long d) const { return readIntegral<long long>(*this, K_INT64, d); }
unsigned long long CKLVariant::ToUInt64(unsigned long long d) const
{
    return readIntegral<unsigned long long>(*this, K_UINT64, d);
}

double CKLVariant::ToDouble(double defaultValue) const
{
    switch (m_type) {
    case KL_VT_BOOLEAN: return m_value.b ? 1.0 : 0.0;
    case KL_VT_CHAR: return m_value.c;
    case KL_VT_BYTE: return m_value.uc;
    case KL_VT_SHORT: return m_value.s;
    case KL_VT_USHORT: return m_value.us;
    case KL_VT_INT: case KL_VT_INT32: return m_value.i;
    case KL_VT_UINT: case KL_VT_UINT32: return m_value.ui;
    case KL_VT_INT64: return static_cast<double>(m_value.ll);
    case KL_VT_UINT64: return static_cast<double>(m_value.ull);
    case KL_VT_FLOAT: return m_value.f;
    case KL_VT_DOUBLE: return m_value.d;
    case KL_VT_STRING: return m_value.str->ToDouble(defaultValue);
    case KL_VT_BYTEARRAY:
        if (m_value.bytes->GetDataLength() != 8)
            return defaultValue;
        return CKLByteOrder::ToDouble(CKLByteOrder::GetSystemByteOrder(), m_value.bytes->GetBuffer());
    case KL_VT_VARIANTPTR: return m_value.variant->ToDouble(defaultValue);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.ToDouble(defaultValue);
    }
    default: return defaultValue;
    }
}

float CKLVariant::ToFloat(float defaultValue) const
{
    switch (m_type) {
    case KL_VT_BYTEARRAY:
        if (m_value.bytes->GetDataLength() != 4)
            return defaultValue;
        return CKLByteOrder::ToFloat(CKLByteOrder::GetSystemByteOrder(), m_value.bytes->GetBuffer());
    case KL_VT_STRING: return static_cast<float>(m_value.str->ToDouble(defaultValue));
    case KL_VT_VARIANTPTR: return m_value.variant->ToFloat(defaultValue);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.ToFloat(defaultValue);
    }
    case KL_VT_FLOAT: return m_value.f;
    default:
        if (m_type >= KL_VT_BOOLEAN && m_type <= KL_VT_DOUBLE)
            return static_cast<float>(ToDouble(0.0));
        return defaultValue;
    }
}

CKLString CKLVariant::ToString(const char* defaultText) const
{
    CKLString text(defaultText ? defaultText : "", KL_CHARSET_UTF8);
    switch (m_type) {
    case KL_VT_BOOLEAN: text.BooleanToString(m_value.b); break;
    case KL_VT_CHAR: text.Int32ToString(m_value.c); break;
    case KL_VT_SHORT: text.Int32ToString(m_value.s); break;
    case KL_VT_INT: case KL_VT_INT32: text.Int32ToString(m_value.i); break;
    case KL_VT_BYTE: text.UInt32ToString(m_value.uc); break;
    case KL_VT_USHORT: text.UInt32ToString(m_value.us); break;
    case KL_VT_UINT: case KL_VT_UINT32: text.UInt32ToString(m_value.ui); break;
    case KL_VT_INT64: text.Int64ToString(m_value.ll); break;
    case KL_VT_UINT64: text.UInt64ToString(m_value.ull); break;
    case KL_VT_FLOAT: text.DoubleToString(m_value.f); break;
    case KL_VT_DOUBLE: text.DoubleToString(m_value.d); break;
    case KL_VT_STRING: text = *m_value.str; break;
    case KL_VT_BYTEARRAY:
        if (m_value.bytes->GetDataLength() > 0)
            text.Assign(m_value.bytes->GetBuffer(), m_value.bytes->GetDataLength(), KL_CHARSET_UNKNOWN);
        break;
    case KL_VT_DATETIME: text = m_value.date->ToString(); break;
    case KL_VT_IPV4ADDRESS: text = m_value.address->GetAddress(); break;
    case KL_VT_VARIANTPTR: return m_value.variant->ToString(defaultText);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.ToString(defaultText);
    }
    default: break;
    }
    return text;
}

CKLByteArray CKLVariant::ToByteArray(const unsigned char* defaultBytes, int defaultLength) const
{
    CKLByteArray bytes;
    auto put = [&bytes](const void* p, int n) {
        if (n <= 0 || !p)
            return;
        bytes.AllocBuffer(n);
        bytes.Write(static_cast<const unsigned char*>(p), n);
    };
    switch (m_type) {
    case KL_VT_BOOLEAN: { unsigned char b = m_value.b ? 1 : 0; put(&b, 1); break; }
    case KL_VT_CHAR: case KL_VT_BYTE: case KL_VT_SHORT: case KL_VT_USHORT: case KL_VT_INT: case KL_VT_UINT:
    case KL_VT_INT32: case KL_VT_UINT32: case KL_VT_INT64: case KL_VT_UINT64: case KL_VT_FLOAT: case KL_VT_DOUBLE:
        put(&m_value.raw, GetLength());
        break;
    case KL_VT_STRING: put(static_cast<const char*>(*m_value.str), m_value.str->GetLength()); break;
    case KL_VT_BYTEARRAY: bytes = *m_value.bytes; break;
    case KL_VT_DATETIME: bytes = m_value.date->ToByteArray(); break;
    case KL_VT_IPV4ADDRESS: put(m_value.address->GetIPAddress(), m_value.address->GetIPAddressSize()); break;
    case KL_VT_XMLDOCUMENT: {
        CKLString text = m_value.xml->DocumentText();
        put(static_cast<const char*>(text), text.GetLength());
        break;
    }
    case KL_VT_VARIANTPTR: return m_value.variant->ToByteArray(defaultBytes, defaultLength);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.ToByteArray(defaultBytes, defaultLength);
    }
    default:
        if (defaultBytes && defaultLength > 0)
            put(defaultBytes, defaultLength);
        break;
    }
    return bytes;
}

CKLDateTime CKLVariant::ToDateTime() const
{
    CKLDateTime date;
    switch (m_type) {
    case KL_VT_DATETIME: date = *m_value.date; return date;
    case KL_VT_BYTEARRAY:
        if (m_value.bytes->GetDataLength() > 0)
            date.Set(m_value.bytes->GetBuffer(), m_value.bytes->GetDataLength());
        return date;
    default: {
        // A pointer or object is read through its text as well: `ToString` follows it.
        CKLString text = ToString(nullptr);
        date.Set(static_cast<const char*>(text));
        return date;
    }
    }
}

CKLSocketAddress CKLVariant::ToIPv4Address(const char* defaultAddress) const
{
    CKLSocketAddress address;
    address.SetAddress(defaultAddress ? defaultAddress : "");
    switch (m_type) {
    case KL_VT_STRING: {
        CKLString utf8 = m_value.str->Convert(KL_CHARSET_UTF8, false);
        address.SetAddress(utf8);
        break;
    }
    case KL_VT_BYTEARRAY:
        if (m_value.bytes->GetDataLength() == 4)
            address.SetIPv4Address(m_value.bytes->GetBuffer());
        break;
    case KL_VT_IPV4ADDRESS: address = *m_value.address; break;
    case KL_VT_VARIANTPTR: return m_value.variant->ToIPv4Address(defaultAddress);
    case KL_VT_OBJECTIF: {
        CKLVariant temporary;
        m_value.object->ToVariant(temporary);
        return temporary.ToIPv4Address(defaultAddress);
    }
    default: break;
    }
    return address;
}

CKLString CKLVariant::ToTraceString() const
{
    CKLString trace("[");
    auto hex = [&trace](const unsigned char* p, int n) {
        if (n <= 0)
            return;
        CKLString digits;
        digits.ByteArrayToHexString(p, n, true);
        trace += digits;
    };
    if (m_type == KL_VT_EMPTY) {
        trace += "<Empty>";
    } else if (m_type == KL_VT_STRING) {
        const CKLString& s = *m_value.str;
        const char* marker = nullptr;
        switch (s.GetCharset()) {
        case KL_CHARSET_UTF8: trace += s; break;
        case KL_CHARSET_UTF16: marker = "[UTF-16]"; break;
        case KL_CHARSET_UTF16BE: marker = "[UTF-16BE]"; break;
        case KL_CHARSET_UTF16LE: marker = "[UTF-16LE]"; break;
        case KL_CHARSET_CP932: marker = "[CP932]"; break;
        default: break;
        }
        if (marker) {
            trace += s.Convert(KL_CHARSET_UTF8, true);
            trace += marker;
        }
        if (s.GetLength() > 0) {
            trace += "][binary:";
            hex(reinterpret_cast<const unsigned char*>(static_cast<const char*>(s)), s.GetLength());
        }
    } else if (m_type == KL_VT_BYTEARRAY) {
        trace += "binary:";
        hex(m_value.bytes->GetBuffer(), m_value.bytes->GetDataLength());
    } else {
        trace += ToString(nullptr);
    }
    trace += "]";
    if (m_modify)
        trace += "(is modify)";
    return trace;
}
