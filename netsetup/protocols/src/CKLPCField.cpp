// Encoding and decoding of one configuration-protocol field.
#include <netsetup/protocols/CKLPCField.h>

#include "KLPCDefinitionUtility.h"

#include <netsetup/core/CKLBase64.h>
#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLMACAddress.h>
#include <netsetup/core/CKLMD5.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCFieldList.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <cstring>
#include <vector>

namespace {

struct TypeName {
    const char* name;
    KLPC_FIELD_TYPE type;
    int size; // -1: none
};

const TypeName kTypes[] = {
    {"Byte", KLPC_FIELD_BYTE, 1},
    {"ByteArray", KLPC_FIELD_BYTEARRAY, -1},
    {"NullByteArray", KLPC_FIELD_NULLBYTEARRAY, 1},
    {"VarByteArray", KLPC_FIELD_VARBYTEARRAY, 2},
    {"VarByteArrayBytePrefix", KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX, 1},
    {"String", KLPC_FIELD_STRING, -1},
    {"NullString", KLPC_FIELD_NULLSTRING, 1},
    {"VarString", KLPC_FIELD_VARSTRING, 2},
    {"VarStringBytePrefix", KLPC_FIELD_VARSTRING_BYTEPREFIX, 1},
    {"LengthString", KLPC_FIELD_LENGTHSTRING, 2},
    {"IPV4Address", KLPC_FIELD_IPV4ADDRESS, 4},
    {"MACAddress", KLPC_FIELD_MACADDRESS, 6},
    {"ULong", KLPC_FIELD_ULONG, 4},
    {"UInt32", KLPC_FIELD_ULONG, 4},
    {"UShort", KLPC_FIELD_USHORT, 2},
    {"LEUShort", KLPC_FIELD_LEUSHORT, 2},
    {"Password", KLPC_FIELD_PASSWORD, 0},
    {"PasswordHash", KLPC_FIELD_PASSWORDHASH, 0},
    {"CipherKey", KLPC_FIELD_CIPHERKEY, 0},
    {"WEPKeyInfo", KLPC_FIELD_WEPKEYINFO, 0},
};

// Offsets and sizes of a definition beyond what a 16-bit data length can address are refused.
constexpr int kMaxFieldExtent = 65535;

void raiseBadReply() { KL_THROW(EKLInvalidParamException, "KLMDKLPC", "KLPCField"); }

void put(CKLPCPacket* packet, int position, const unsigned char* bytes, int n)
{
    if (position < 0 || position > packet->GetBufferSize())
        KL_THROW(EKLInvalidParamException, "KLStd", "KLByteArray");
    if (n > 0)
        packet->Write(position, bytes, n);
}

void putBE16(CKLPCPacket* packet, int position, unsigned int value)
{
    unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    put(packet, position, bytes, 2);
}

unsigned int readBE16(CKLPCPacket* packet, int position)
{
    const unsigned char* p = packet->GetBuffer(position, 2);
    return static_cast<unsigned int>((p[0] << 8) | p[1]);
}

CKLString md5Hex(const unsigned char* bytes, int n)
{
    CKLMD5 md5;
    static const unsigned char none = 0;
    md5.MakeMessageDigest(n > 0 ? bytes : &none, n);
    CKLString hex;
    hex.ByteArrayToHexString(md5.GetMessageDigest(), md5.GetMessageDigestLength(), false);
    return hex;
}

std::vector<unsigned char> base64(const unsigned char* bytes, int n)
{
    CKLMemoryStream input;
    input.Open(KL_OPEN_MODE_WRITE);
    if (n > 0)
        input.Write(bytes, n);
    input.Close();
    CKLMemoryStream output;
    CKLBase64::Encode(&input, &output);
    output.Open(KL_OPEN_MODE_READ);
    std::vector<unsigned char> text;
    unsigned char chunk[256];
    for (int got; (got = output.Read(chunk, sizeof chunk)) > 0;)
        text.insert(text.end(), chunk, chunk + got);
    output.Close();
    return text;
}

} // namespace

CKLPCField::CKLPCField()
    : m_name(KL_CHARSET_UTF8), m_offset(0), m_size(0), m_type(KLPC_FIELD_UNKNOWN), m_terminate(2),
      m_defaultValue(KL_CHARSET_UTF8), m_propertyPath(KL_CHARSET_UTF8), m_nested(nullptr)
{
}

CKLPCField::~CKLPCField() { delete m_nested; }

void CKLPCField::analyzesFieldType(CKLXmlElement* element)
{
    m_type = KLPC_FIELD_UNKNOWN;
    CKLString text = element->GetAttribute("type");
    for (const TypeName& entry : kTypes) {
        if (text.CompareNoCase(entry.name) == 0) {
            m_type = entry.type;
            if (entry.size >= 0)
                m_size = entry.size;
            return;
        }
    }
    m_size = 0;
}

void CKLPCField::Analyzes(CKLModuleController* controller, CKLXmlElement* element)
{
    m_name = element->GetAttribute("name");
    if (m_name.GetLength() == 0)
        klpc::raiseDefineFormat("KLPCField", element, "name");
    m_propertyPath = element->GetAttribute("propertyPath");
    m_size = -1;
    analyzesFieldType(element);
    m_size = element->GetAttributeInt32Value("size", m_size);
    if (m_size < 0 || m_size > kMaxFieldExtent)
        klpc::raiseDefineFormat("KLPCField", element, "size");
    m_offset = element->GetAttributeInt32Value("offset", -1);
    if (m_offset > kMaxFieldExtent)
        klpc::raiseDefineFormat("KLPCField", element, "offset");
    m_defaultValue = element->GetAttribute("defaultValue");
    m_terminate = 2;
    CKLString terminate = element->GetAttribute("terminate");
    if (terminate.CompareNoCase("FF") == 0)
        m_terminate = 0;
    else if (terminate.CompareNoCase("FFFF") == 0)
        m_terminate = 1;
    CKLXmlNodeList* children = element->GetChildNodes();
    if (children && children->GetCount() > 0) {
        m_nested = new CKLPCFieldList();
        m_nested->Analyzes(controller, element);
    }
}

bool CKLPCField::hasRecords() const { return m_nested && !m_nested->IsEmpty(); }

CKLProperty* CKLPCField::findNode(CKLPCFunction* function, CKLTarget* target, CKLProperty* base, bool create) const
{
    if (!target)
        return nullptr;
    CKLString path = function ? function->GetFieldPropertyPath(m_name) : CKLString();
    if (path.GetLength() == 0)
        path = m_propertyPath;
    if (path.GetLength() == 0)
        return nullptr;
    CKLProperty* from = base ? base : target->GetRootProperty();
    return from ? from->PathToProperty(path, create) : nullptr;
}

void CKLPCField::writeFramed(CKLPCPacket* packet, int position, const unsigned char* bytes, int n, int& length)
{
    static const unsigned char zero = 0;
    switch (m_type) {
    case KLPC_FIELD_NULLBYTEARRAY:
    case KLPC_FIELD_NULLSTRING:
        put(packet, position, bytes, n);
        put(packet, position + n, &zero, 1);
        length = n + 1;
        break;
    case KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX:
    case KLPC_FIELD_VARSTRING_BYTEPREFIX: {
        // The count byte holds the low eight bits; all bytes are written.
        unsigned char count = static_cast<unsigned char>(n);
        put(packet, position, &count, 1);
        put(packet, position + 1, bytes, n);
        length = n + 1;
        break;
    }
    case KLPC_FIELD_LENGTHSTRING:
        putBE16(packet, position, static_cast<unsigned int>(n + 2));
        put(packet, position + 2, bytes, n);
        length = n + 2;
        break;
    default:
        writeCounted(packet, position, bytes, n, length);
        break;
    }
}

void CKLPCField::writeCounted(CKLPCPacket* packet, int position, const unsigned char* bytes, int n, int& length)
{
    putBE16(packet, position, static_cast<unsigned int>(n));
    put(packet, position + 2, bytes, n);
    length = n + 2;
}

void CKLPCField::encryptsPassword(CKLPC* instance, CKLTarget* target, const char* password, CKLByteArray& out)
{
    unsigned short cipherType = 0;
    if (instance && target)
        if (CKLProperty* node = instance->GetKeyProperty(target, "CipherType", false))
            cipherType = node->ToUShort(0);
    out.AllocBuffer(CKLPCPacket::kSendBufferSize);
    out.Clear();
    const auto* text = reinterpret_cast<const unsigned char*>(password ? password : "");
    int n = static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
    if (cipherType == 0xFFFF)
        return;
    if (cipherType == 2) {
        CKLString hex = md5Hex(text, n);
        out.Write(0, reinterpret_cast<const unsigned char*>(static_cast<const char*>(hex)), hex.GetLength());
    } else if (cipherType == 1) {
        std::vector<unsigned char> encoded = base64(text, n);
        out.Write(0, encoded.data(), static_cast<int>(encoded.size()));
    } else {
        out.Write(0, text, n);
    }
}

int CKLPCField::writeValue(CKLPC* instance, CKLPCPacket* packet, CKLTarget* target, CKLProperty* node, int position)
{
    int length = m_size;
    switch (m_type) {
    case KLPC_FIELD_BYTE: {
        unsigned char value[8] = {node ? node->ToByte(0) : static_cast<unsigned char>(0)};
        put(packet, position, value, m_size < 1 ? m_size : 1);
        break;
    }
    case KLPC_FIELD_BYTEARRAY:
    case KLPC_FIELD_STRING: {
        CKLByteArray bytes;
        CKLString text(KL_CHARSET_UTF8);
        const unsigned char* p = nullptr;
        int n = 0;
        if (node && m_type == KLPC_FIELD_BYTEARRAY) {
            bytes = node->ToByteArray(nullptr, 0);
            n = bytes.GetDataLength();
            p = bytes.GetBuffer(0, n);
        } else if (node) {
            text = node->ToString("");
            n = text.GetLength();
            p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(text));
        }
        put(packet, position, p, n < m_size ? n : m_size);
        break;
    }
    case KLPC_FIELD_NULLBYTEARRAY:
    case KLPC_FIELD_VARBYTEARRAY:
    case KLPC_FIELD_CIPHERKEY:
    case KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX: {
        CKLByteArray bytes;
        if (node)
            bytes = node->ToByteArray(nullptr, 0);
        int n = bytes.GetDataLength();
        writeFramed(packet, position, n > 0 ? bytes.GetBuffer(0, n) : nullptr, n, length);
        break;
    }
    case KLPC_FIELD_NULLSTRING:
    case KLPC_FIELD_VARSTRING:
    case KLPC_FIELD_LENGTHSTRING:
    case KLPC_FIELD_VARSTRING_BYTEPREFIX: {
        CKLString text = node ? node->ToString("") : CKLString(KL_CHARSET_UTF8);
        int n = text.GetLength();
        writeFramed(packet, position, reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), n, length);
        break;
    }
    case KLPC_FIELD_IPV4ADDRESS: {
        unsigned char address[4] = {0, 0, 0, 0};
        if (node) {
            CKLSocketAddress value = node->ToIPv4Address("0.0.0.0");
            if (value.GetIPAddressSize() >= 4)
                std::memcpy(address, value.GetIPAddress(), 4);
        }
        length = m_size < 4 ? m_size : 4;
        put(packet, position, address, length);
        break;
    }
    case KLPC_FIELD_MACADDRESS: {
        CKLMACAddress mac;
        if (node)
            mac.SetAddress(static_cast<const char*>(node->ToString("")));
        put(packet, position, mac.GetAddressBytes(), m_size < 6 ? m_size : 6);
        break;
    }
    case KLPC_FIELD_ULONG: {
        unsigned char bytes[4];
        CKLByteOrder::ToBytes(node ? node->ToUInt32(0) : 0u, KL_BYTE_ORDER_BIG_ENDIAN, bytes);
        put(packet, position, bytes, m_size < 4 ? m_size : 4);
        break;
    }
    case KLPC_FIELD_USHORT:
    case KLPC_FIELD_LEUSHORT: {
        unsigned char bytes[2];
        unsigned short value = node ? node->ToUShort(0) : static_cast<unsigned short>(0);
        CKLByteOrder::ToBytes(value, m_type == KLPC_FIELD_USHORT ? KL_BYTE_ORDER_BIG_ENDIAN : KL_BYTE_ORDER_LITTLE_ENDIAN,
                              bytes);
        put(packet, position, bytes, m_size < 2 ? m_size : 2);
        break;
    }
    case KLPC_FIELD_PASSWORD:
    case KLPC_FIELD_PASSWORDHASH: {
        CKLString password = target ? target->GetPassword() : CKLString();
        CKLWipeOnExit wipePassword(password);
        CKLProperty* root = target ? target->GetRootProperty() : nullptr;
        CKLProperty* support = root ? root->PathToProperty("KLPC.00_0100.SupportPasswordAuthType", false) : nullptr;
        if (m_type == KLPC_FIELD_PASSWORDHASH && support && support->ToShort(0) == 1 && password.GetLength() > 0) {
            CKLString text = password;
            CKLWipeOnExit wipeText(text);
            if (CKLProperty* macNode = root->Properties("MACAddress")) {
                CKLMACAddress mac;
                mac.SetAddress(static_cast<const char*>(macNode->ToString("")));
                text += mac.GetAddressString(":", true);
            }
            CKLString hex = md5Hex(reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), text.GetLength());
            writeCounted(packet, position, reinterpret_cast<const unsigned char*>(static_cast<const char*>(hex)),
                         hex.GetLength(), length);
        } else {
            CKLByteArray prepared;
            encryptsPassword(instance, target, password, prepared);
            int n = prepared.GetDataLength();
            writeCounted(packet, position, n > 0 ? prepared.GetBuffer(0, n) : nullptr, n, length);
        }
        break;
    }
    case KLPC_FIELD_WEPKEYINFO: {
        unsigned int mask = 0;
        unsigned int count = 0;
        int k = 0;
        int p = position + 4;
        auto writeKey = [&](CKLProperty* key, int bit) {
            CKLByteArray bytes = key->ToByteArray(nullptr, 0);
            int n = bytes.GetDataLength();
            if (n <= 0)
                return;
            if (k == 0)
                k = n & 0xFF;
            put(packet, p, bytes.GetBuffer(0, n), n < k ? n : k);
            p += k;
            int b = ((bit % 32) + 32) % 32;
            if (b < 16)
                mask |= 1u << b;
            ++count;
        };
        for (int i = 0; node && i < node->GetCount(); ++i) {
            CKLProperty* child = node->GetAt(i);
            if (child->GetCount() > 0) {
                for (int j = 0; j < child->GetCount(); ++j)
                    writeKey(child->GetAt(j), child->GetAt(j)->GetName().ToInt32(0));
            } else if (child->GetValueType() == KL_VT_STRING || child->GetValueType() == KL_VT_BYTEARRAY) {
                writeKey(child, static_cast<int>(count));
            }
        }
        putBE16(packet, position, mask & 0xFFFF);
        unsigned char tail[2] = {static_cast<unsigned char>(count), static_cast<unsigned char>(k)};
        put(packet, position + 2, tail, 2);
        length = k * static_cast<int>(count & 0xFF) + 4;
        break;
    }
    default:
        break;
    }
    return length;
}

bool CKLPCField::MakePacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                            CKLProperty* base, int& position)
{
    KL_TRY
    {
        if (m_offset > 0)
            position = m_offset + CKLPCPacket::kHeaderSize;
        CKLProperty* node = findNode(function, target, base, false);
        bool result = node && node->IsModify();
        int length = writeValue(instance, packet, target, node, position);
        position += length;
        if (position > packet->GetBufferSize())
            KL_THROW(EKLInvalidParamException, "KLStd", "KLByteArray");
        if (position > packet->GetDataLength())
            packet->SetDataLength(position);
        if (hasRecords()) {
            if (node) {
                unsigned int limit = node->ToUInt32(0);
                unsigned int made = 0;
                for (int i = 0; i < node->GetCount() && made < limit; ++i, ++made)
                    if (m_nested->MakePacket(instance, function, packet, target, node->GetAt(i), position))
                        result = true;
            }
            static const unsigned char terminator[2] = {0xFF, 0xFF};
            if (m_terminate == 0 || m_terminate == 1) {
                int k = m_terminate + 1;
                put(packet, position, terminator, k);
                position += k;
            }
        }
        return result;
    }
    KL_TRANSLATE("KLMDKLPC", "KLPCField")
}

void CKLPCField::storeDefault(CKLProperty* node)
{
    switch (m_type) {
    case KLPC_FIELD_BYTE: {
        CKLVariant text;
        text.Set(m_defaultValue);
        node->Set(text.ToByte(0));
        break;
    }
    case KLPC_FIELD_BYTEARRAY:
    case KLPC_FIELD_NULLBYTEARRAY:
    case KLPC_FIELD_VARBYTEARRAY:
    case KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX:
    case KLPC_FIELD_CIPHERKEY: {
        std::vector<unsigned char> bytes(static_cast<size_t>(m_defaultValue.GetLength()) + 1);
        int n = m_defaultValue.HexStringToByteArray(bytes.data(), static_cast<int>(bytes.size()));
        node->Set(bytes.data(), n);
        break;
    }
    case KLPC_FIELD_STRING:
    case KLPC_FIELD_NULLSTRING:
    case KLPC_FIELD_VARSTRING:
    case KLPC_FIELD_VARSTRING_BYTEPREFIX:
    case KLPC_FIELD_LENGTHSTRING:
        node->Set(m_defaultValue);
        break;
    case KLPC_FIELD_IPV4ADDRESS: {
        CKLVariant text;
        text.Set(m_defaultValue);
        node->Set(text.ToIPv4Address("0.0.0.0"));
        break;
    }
    case KLPC_FIELD_ULONG: {
        CKLVariant text;
        text.Set(m_defaultValue);
        node->Set(text.ToUInt32(0));
        break;
    }
    case KLPC_FIELD_USHORT:
    case KLPC_FIELD_LEUSHORT: {
        CKLVariant text;
        text.Set(m_defaultValue);
        node->Set(text.ToUShort(0));
        break;
    }
    default:
        break;
    }
}

int CKLPCField::readPacket(CKLPCPacket* packet, CKLProperty* node, int& position, int& length)
{
    length = m_size;
    const int at = position;
    switch (m_type) {
    case KLPC_FIELD_BYTE: {
        unsigned char value = 0;
        packet->Read(at, &value, 1);
        if (node)
            node->Set(value);
        return hasRecords() ? value : 0;
    }
    case KLPC_FIELD_BYTEARRAY:
        if (node)
            node->Set(packet->GetBuffer(at, m_size), m_size);
        return 0;
    case KLPC_FIELD_NULLBYTEARRAY:
    case KLPC_FIELD_NULLSTRING: {
        int z = packet->GetLengthToNULL(at);
        if (node) {
            unsigned char* p = packet->GetBuffer(at, z);
            if (m_type == KLPC_FIELD_NULLBYTEARRAY)
                node->Set(p, z);
            else
                node->Set(CKLString(reinterpret_cast<const char*>(p), z, KL_CHARSET_UTF8));
        }
        length = z + 1;
        return 0;
    }
    case KLPC_FIELD_VARBYTEARRAY:
    case KLPC_FIELD_CIPHERKEY:
    case KLPC_FIELD_VARSTRING:
    case KLPC_FIELD_LENGTHSTRING:
    case KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX:
    case KLPC_FIELD_VARSTRING_BYTEPREFIX: {
        int prefix = 2;
        int n;
        if (m_type == KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX || m_type == KLPC_FIELD_VARSTRING_BYTEPREFIX) {
            prefix = 1;
            unsigned char count = 0;
            packet->Read(at, &count, 1);
            n = count;
        } else {
            n = static_cast<int>(readBE16(packet, at));
            if (m_type == KLPC_FIELD_LENGTHSTRING)
                n = n < 2 ? 0 : n - 2;
        }
        length = n + prefix;
        // The counted bytes must lie inside the reply whether or not they are kept: a count past the end
        // would move every later field past it too.
        unsigned char* p = packet->GetBuffer(at + prefix, n);
        if (node) {
            if (m_type == KLPC_FIELD_VARSTRING || m_type == KLPC_FIELD_LENGTHSTRING ||
                m_type == KLPC_FIELD_VARSTRING_BYTEPREFIX)
                node->Set(CKLString(reinterpret_cast<const char*>(p), n, KL_CHARSET_UTF8));
            else
                node->Set(p, n);
        }
        return 0;
    }
    case KLPC_FIELD_STRING:
        if (node) {
            const unsigned char* p = packet->GetBuffer(at, m_size);
            int z = 0;
            while (z < m_size && p[z] != 0)
                ++z;
            node->Set(CKLString(reinterpret_cast<const char*>(p), z, KL_CHARSET_UTF8));
        }
        return 0;
    case KLPC_FIELD_IPV4ADDRESS:
        if (node) {
            const unsigned char* p = packet->GetBuffer(at, m_size > 4 ? m_size : 4);
            CKLSocketAddress address(KL_PROTOCOL_TCP, "", 0);
            address.SetIPv4Address(p);
            node->Set(address);
        }
        return 0;
    case KLPC_FIELD_MACADDRESS:
        if (node) {
            const unsigned char* p = packet->GetBuffer(at, m_size > 6 ? m_size : 6);
            CKLMACAddress mac;
            mac.SetAddress(p);
            node->Set(mac.GetAddressString(nullptr, true));
        }
        return 0;
    case KLPC_FIELD_ULONG: {
        unsigned int value = CKLByteOrder::ToUInt32(KL_BYTE_ORDER_BIG_ENDIAN, packet->GetBuffer(at, 4));
        if (node)
            node->Set(value);
        return hasRecords() ? static_cast<int>(value > 0x7FFFFFFFu ? 0x7FFFFFFF : value) : 0;
    }
    case KLPC_FIELD_USHORT:
    case KLPC_FIELD_LEUSHORT: {
        unsigned short value = CKLByteOrder::ToUShort(
            m_type == KLPC_FIELD_USHORT ? KL_BYTE_ORDER_BIG_ENDIAN : KL_BYTE_ORDER_LITTLE_ENDIAN, packet->GetBuffer(at, 2));
        if (node)
            node->Set(value);
        return hasRecords() ? value : 0;
    }
    default:
        return 0;
    }
}

void CKLPCField::ExpandPacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                              CKLProperty* base, int& position)
{
    KL_TRY
    {
        if (m_offset > 0)
            position = m_offset + CKLPCPacket::kHeaderSize;
        if (!function || !target || !function->CheckFieldName(m_name)) {
            position += m_size;
            return;
        }
        CKLProperty* node = findNode(function, target, base, true);
        if (position < 0 || position >= packet->GetDataLength()) {
            if (node && m_defaultValue.GetLength() > 0)
                storeDefault(node);
            return;
        }
        int length = m_size;
        int count = readPacket(packet, node, position, length);
        position += length;
        if (!hasRecords())
            return;
        if (node && node->GetCount() > 0)
            node->RemoveAll();
        auto expandRecord = [&]() {
            CKLProperty* record = node ? node->Add(nullptr) : nullptr;
            m_nested->ExpandPacket(instance, function, packet, target, record, position);
        };
        if (m_terminate == 2) {
            // Each record needs at least one byte of the reply, so a count the rest cannot hold
            // is a forged reply, not a list.
            if (count > packet->GetDataLength() - position && count > 0)
                raiseBadReply();
            for (int i = 0; i < count; ++i) {
                int start = position;
                bool inside = start < packet->GetDataLength();
                expandRecord();
                if (inside && position <= start)
                    raiseBadReply();
            }
        } else {
            int k = m_terminate + 1;
            for (;;) {
                unsigned char mark[2] = {0, 0};
                packet->Read(position, mark, k);
                if (mark[0] == 0xFF && (k == 1 || mark[1] == 0xFF))
                    break;
                int start = position;
                expandRecord();
                // A record that takes no bytes never reaches the terminator.
                if (position <= start)
                    raiseBadReply();
            }
            position += k;
        }
    }
    KL_TRANSLATE("KLMDKLPC", "KLPCField")
}
