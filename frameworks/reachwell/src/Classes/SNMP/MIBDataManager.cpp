#include <reachwell/MIBDataManager.h>

#include <reachwell/QBReachwellSettings.h>

#include <cstring>
#include <limits>

namespace {

constexpr std::uint8_t sequenceTag = 0x30;
constexpr std::size_t maximumIntegerBytes = 9; // a 64-bit value with a leading zero byte

// --- Encoding ----------------------------------------------------------------------------------------

void appendLength(QBData& out, std::size_t length)
{
    if (length < 128) {
        out.push_back(static_cast<std::uint8_t>(length));
    } else if (length < 256) {
        out.push_back(0x81);
        out.push_back(static_cast<std::uint8_t>(length));
    } else if (length < 65536) {
        out.push_back(0x82);
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        out.push_back(0x83);
        out.push_back(static_cast<std::uint8_t>(length >> 16));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
    }
}

void appendTLV(QBData& out, std::uint8_t tag, const QBData& content)
{
    out.push_back(tag);
    appendLength(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
}

// The fewest bytes holding the value as a signed two's-complement number, most significant first.
QBData integerContent(std::int64_t value)
{
    QBData bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> shift));
    std::size_t start = 0;
    while (start + 1 < bytes.size()) {
        bool redundant = (bytes[start] == 0x00 && !(bytes[start + 1] & 0x80))
            || (bytes[start] == 0xFF && (bytes[start + 1] & 0x80));
        if (!redundant)
            break;
        ++start;
    }
    return QBData(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

void appendInteger(QBData& out, std::uint8_t tag, std::int64_t value)
{
    appendTLV(out, tag, integerContent(value));
}

void appendBase128(QBData& out, std::uint64_t value)
{
    std::uint8_t groups[10];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

QBData oidContent(const SNMPOID& oid, const QBData& append)
{
    QBData content;
    if (!oid.empty()) {
        std::uint64_t first = std::uint64_t(oid[0]) * 40 + (oid.size() > 1 ? oid[1] : 0);
        appendBase128(content, first);
        for (std::size_t i = 2; i < oid.size(); ++i)
            appendBase128(content, oid[i]);
    }
    for (auto byte : append) {
        if (byte < 0x80) {
            content.push_back(byte);
        } else {
            content.push_back(0x81);
            content.push_back(byte & 0x7F);
        }
    }
    return content;
}

void appendValue(QBData& out, const SNMPBinding& binding, const QBData& append)
{
    switch (binding.valueKind) {
    case SNMPBoolean:
        appendInteger(out, SNMPBoolean, binding.number ? 1 : 0);
        break;
    case SNMPInteger:
        appendInteger(out, SNMPInteger, binding.number);
        break;
    case SNMPCounter:
    case SNMPTimeTicks:
    {
        // An unsigned 32-bit value of 2^31 or more goes out as a four-byte negative number.
        auto value = static_cast<std::uint32_t>(binding.unsignedNumber);
        if (value < 0x80000000u) {
            appendInteger(out, static_cast<std::uint8_t>(binding.valueKind), value);
        } else {
            appendTLV(out, static_cast<std::uint8_t>(binding.valueKind),
                { std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value) });
        }
        break;
    }
    case SNMPCounter64:
        appendInteger(out, SNMPCounter64, static_cast<std::int64_t>(binding.unsignedNumber));
        break;
    case SNMPOctetString:
        appendTLV(out, SNMPOctetString, binding.bytes);
        break;
    case SNMPObjectIdentifier:
        appendTLV(out, SNMPObjectIdentifier, oidContent(binding.oidValue, append));
        break;
    default:
        out.push_back(SNMPNull);
        out.push_back(0x00);
        break;
    }
}

// --- Decoding ----------------------------------------------------------------------------------------

// A cursor over the reply; every read is checked against the end.
struct Reader {
    const std::uint8_t* bytes;
    std::size_t end;
    std::size_t position = 0;

    bool atEnd() const { return position >= end; }

    bool byte(std::uint8_t& out)
    {
        if (position >= end)
            return false;
        out = bytes[position++];
        return true;
    }

    // A length that fits what is left of the input and is at most 1,024.
    bool length(std::size_t& out)
    {
        std::uint8_t first;
        if (!byte(first))
            return false;
        std::size_t value = first;
        if (first & 0x80) {
            std::size_t count = first & 0x7F;
            if (count == 0 || count > 4)
                return false;
            value = 0;
            for (std::size_t i = 0; i < count; ++i) {
                std::uint8_t next;
                if (!byte(next))
                    return false;
                value = (value << 8) | next;
            }
        }
        if (value > MIBDataManager::maximumReplyLength || value > end - position)
            return false;
        out = value;
        return true;
    }

    bool header(std::uint8_t expectedTag, std::size_t& contentLength)
    {
        std::uint8_t tag;
        return byte(tag) && tag == expectedTag && length(contentLength);
    }

    // Content bytes as an unsigned big-endian number that fits in `maxBits` bits.
    bool unsignedContent(std::size_t length, unsigned maxBits, std::uint64_t& out)
    {
        if (length == 0 || length > maximumIntegerBytes)
            return false;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (value >> 56)
                return false;
            value = (value << 8) | bytes[position + i];
        }
        if (maxBits < 64 && (value >> maxBits))
            return false;
        position += length;
        out = value;
        return true;
    }

    bool signedContent(std::size_t length, unsigned maxBytes, std::int64_t& out)
    {
        if (length == 0 || length > maxBytes)
            return false;
        std::uint64_t value = (bytes[position] & 0x80) ? ~std::uint64_t(0) : 0;
        for (std::size_t i = 0; i < length; ++i)
            value = (value << 8) | bytes[position + i];
        position += length;
        out = static_cast<std::int64_t>(value);
        return true;
    }

    bool integer32(std::int32_t& out)
    {
        std::size_t contentLength;
        std::int64_t value;
        if (!header(SNMPInteger, contentLength) || !signedContent(contentLength, 4, value))
            return false;
        out = static_cast<std::int32_t>(value);
        return true;
    }

    bool oid(std::size_t length, SNMPOID& out)
    {
        if (length == 0)
            return false;
        std::size_t stop = position + length;
        std::uint8_t first = bytes[position++];
        out = { std::uint32_t(first / 40), std::uint32_t(first % 40) };
        while (position < stop) {
            if (out.size() >= MIBDataManager::maximumDecodedArcs)
                return false;
            std::uint32_t arc = 0;
            std::uint8_t firstGroup = 0;
            for (int count = 0;; ++count) {
                if (position >= stop || count == 5)
                    return false;
                std::uint8_t next = bytes[position++];
                if (count == 0)
                    firstGroup = next;
                // A five-byte arc may only start with the bits a 32-bit arc has left.
                if (count == 4 && (firstGroup & 0x78))
                    return false;
                arc = (arc << 7) | (next & 0x7F);
                if (!(next & 0x80))
                    break;
            }
            out.push_back(arc);
        }
        return true;
    }
};

bool decodeValue(Reader& reader, SNMPBinding& binding)
{
    std::uint8_t tag;
    std::size_t length;
    if (!reader.byte(tag) || !reader.length(length))
        return false;
    binding.valueKind = tag;
    binding.valueLength = static_cast<std::uint32_t>(length);
    switch (tag) {
    case SNMPInteger:
        return reader.signedContent(length, 8, binding.number);
    case SNMPCounter:
    case SNMPTimeTicks:
        return reader.unsignedContent(length, 32, binding.unsignedNumber);
    case SNMPCounter64:
        return reader.unsignedContent(length, 64, binding.unsignedNumber);
    case SNMPOctetString:
        if (length > MIBDataManager::maximumOctetString)
            return false;
        binding.bytes.assign(reader.bytes + reader.position, reader.bytes + reader.position + length);
        reader.position += length;
        return true;
    case SNMPNull:
        return length == 0;
    case SNMPObjectIdentifier:
        return reader.oid(length, binding.oidValue);
    default:
        return false;
    }
}

bool decodePack(Reader& reader, bool isUSB, SNMPPack& pack)
{
    std::size_t length;
    if (!isUSB) {
        if (!reader.header(sequenceTag, length) || !reader.integer32(pack.version))
            return false;
        if (!reader.header(SNMPOctetString, length) || length > MIBDataManager::maximumCommunity)
            return false;
        pack.community.assign(reinterpret_cast<const char*>(reader.bytes + reader.position), length);
        reader.position += length;
    }
    std::uint8_t pduTag;
    if (!reader.byte(pduTag) || !reader.length(length))
        return false;
    pack.pduType = pduTag;
    if (!reader.integer32(pack.requestID) || !reader.integer32(pack.errorStatus) || !reader.integer32(pack.errorIndex))
        return false;
    if (!reader.header(sequenceTag, length))
        return false;
    while (!reader.atEnd()) {
        std::size_t bindingLength;
        if (!reader.header(sequenceTag, bindingLength))
            return false;
        std::size_t bindingEnd = reader.position + bindingLength;
        Reader inner { reader.bytes, bindingEnd, reader.position };
        SNMPBinding binding;
        std::size_t oidLength;
        if (!inner.header(SNMPObjectIdentifier, oidLength) || !inner.oid(oidLength, binding.oid))
            return false;
        binding.oidText = MIBDataManager::oidText(binding.oid);
        if (!decodeValue(inner, binding) || inner.position != bindingEnd)
            return false;
        reader.position = bindingEnd;
        pack.bindings.push_back(std::move(binding));
    }
    return true;
}

} // namespace

int MIBDataManager::setPacketTableWithOIDs(std::int32_t requestID, std::uint32_t pduType,
    const std::vector<SNMPBindingRequest>& requests)
{
    m_encodePack.reset();
    SNMPPack pack;
    pack.version = 0;
    pack.community = pduType == SNMPSetRequest ? QBReachwellSettings::writeCommunity() : "public";
    pack.pduType = pduType;
    pack.requestID = requestID;
    for (const auto& request : requests) {
        SNMPBinding binding;
        if (!snmpStrToOID(request.oid, request.hrDeviceIndex, binding.oid))
            continue;
        binding.valueKind = request.valueKind;
        binding.valueLength = request.valueLength;
        binding.number = request.valueKind == SNMPBoolean ? request.flag : request.number;
        binding.unsignedNumber = request.unsignedNumber;
        if (request.valueKind == SNMPOctetString)
            binding.bytes = request.bytes;
        if (request.valueKind == SNMPObjectIdentifier)
            binding.oidValue = request.oidValue;
        pack.bindings.push_back(std::move(binding));
    }
    if (pack.bindings.empty())
        return -1;
    m_encodePack = std::move(pack);
    return 0;
}

int MIBDataManager::setPacketTableWithOIDs(std::int32_t requestID, std::uint32_t pduType, const std::string& oid,
    std::uint32_t hrDeviceIndex, const SNMPBindingRequest* info)
{
    if (oid.empty()) {
        m_encodePack.reset();
        return -1;
    }
    SNMPBindingRequest request;
    if (info)
        request = *info;
    request.oid = oid;
    request.hrDeviceIndex = hrDeviceIndex;
    return setPacketTableWithOIDs(requestID, pduType, std::vector<SNMPBindingRequest> { request });
}

int MIBDataManager::encode(QBData& output, bool isUSB) const
{
    if (!m_encodePack)
        return -1;
    const auto& pack = *m_encodePack;
    QBData bindings;
    for (const auto& binding : pack.bindings) {
        QBData one;
        appendTLV(one, SNMPObjectIdentifier, oidContent(binding.oid, m_append));
        appendValue(one, binding, m_append);
        appendTLV(bindings, sequenceTag, one);
    }
    QBData pdu;
    appendInteger(pdu, SNMPInteger, pack.requestID);
    appendInteger(pdu, SNMPInteger, pack.errorStatus);
    appendInteger(pdu, SNMPInteger, pack.errorIndex);
    appendTLV(pdu, sequenceTag, bindings);
    QBData message;
    appendTLV(message, static_cast<std::uint8_t>(pack.pduType), pdu);
    if (!isUSB) {
        QBData body;
        appendInteger(body, SNMPInteger, pack.version);
        appendTLV(body, SNMPOctetString, QBData(pack.community.begin(), pack.community.end()));
        body.insert(body.end(), message.begin(), message.end());
        message.clear();
        appendTLV(message, sequenceTag, body);
    }
    if (message.empty() || message.size() > maximumMessageLength)
        return -1;
    output = std::move(message);
    return 0;
}

int MIBDataManager::decode(const std::uint8_t* bytes, std::size_t length, bool isUSB)
{
    m_decodePack.reset();
    if (!bytes || length == 0 || length > maximumReplyLength)
        return -1;
    Reader reader { bytes, length };
    SNMPPack pack;
    if (!decodePack(reader, isUSB, pack) || reader.position != length)
        return -1;
    m_decodePack = std::move(pack);
    return 0;
}

std::int32_t MIBDataManager::getRequestID() const
{
    return m_decodePack ? m_decodePack->requestID : 0;
}

std::int32_t MIBDataManager::getErrorStatus() const
{
    return m_decodePack ? m_decodePack->errorStatus : 0;
}

std::int32_t MIBDataManager::getErrorIndex() const
{
    return m_decodePack ? m_decodePack->errorIndex : 0;
}

const SNMPBinding* MIBDataManager::getBinding(std::size_t index) const
{
    if (!m_decodePack || index >= m_decodePack->bindings.size())
        return nullptr;
    return &m_decodePack->bindings[index];
}

std::size_t MIBDataManager::snmpStrToOID(std::string_view text, std::uint32_t hrDeviceIndex, SNMPOID& oid)
{
    SNMPOID arcs;
    std::uint64_t number = 0;
    bool inNumber = false;
    bool spaceInNumber = false;
    auto finishNumber = [&] {
        arcs.push_back(static_cast<std::uint32_t>(number));
        number = 0;
        inNumber = false;
        spaceInNumber = false;
    };
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (inNumber)
                spaceInNumber = true;
        } else if (c >= '0' && c <= '9') {
            if (spaceInNumber)
                return 0;
            number = number * 10 + std::uint64_t(c - '0');
            if (number > std::numeric_limits<std::uint32_t>::max())
                return 0;
            inNumber = true;
        } else if (c == '.' || c == ',') {
            if (!inNumber)
                return 0;
            finishNumber();
        } else {
            return 0;
        }
        if (arcs.size() > maximumArcs)
            return 0;
    }
    if (inNumber)
        finishNumber();
    if (hrDeviceIndex != 0)
        arcs.push_back(hrDeviceIndex);
    if (arcs.empty() || arcs.size() > maximumArcs)
        return 0;
    oid = std::move(arcs);
    return oid.size();
}

bool MIBDataManager::compareOIDStrAndOID(std::string_view text, const std::uint32_t* oid, std::size_t count)
{
    SNMPOID arcs;
    if (!oid || !snmpStrToOID(text, 0, arcs) || arcs.size() != count)
        return false;
    return std::equal(arcs.begin(), arcs.end(), oid);
}

std::string MIBDataManager::oidText(const SNMPOID& oid)
{
    std::string text;
    for (std::size_t i = 0; i < oid.size(); ++i) {
        if (i)
            text += '.';
        text += std::to_string(oid[i]);
    }
    return text;
}

void MIBDataManager::appendBindObjIdentifier(std::size_t length, const std::uint8_t* bytes)
{
    if (bytes && length)
        m_append.insert(m_append.end(), bytes, bytes + length);
}

extern "C" const std::uint8_t* MIBDataManager_GetRequestID(const std::uint8_t* message, std::size_t length, bool isUSB)
{
    if (!message || length == 0 || length > MIBDataManager::maximumReplyLength)
        return nullptr;
    Reader reader { message, length };
    std::size_t contentLength;
    if (!isUSB) {
        std::int32_t version;
        if (!reader.header(sequenceTag, contentLength) || !reader.integer32(version))
            return nullptr;
        if (!reader.header(SNMPOctetString, contentLength))
            return nullptr;
        reader.position += contentLength;
    }
    std::uint8_t pduTag;
    if (!reader.byte(pduTag) || !reader.length(contentLength))
        return nullptr;
    std::uint8_t tag;
    if (!reader.byte(tag) || tag != SNMPInteger || reader.atEnd())
        return nullptr;
    std::size_t lengthPosition = reader.position;
    std::uint8_t idLength = message[lengthPosition];
    // Only the short form lets the comparison read the value from the length byte alone.
    if (idLength == 0 || idLength > 4 || idLength > length - lengthPosition - 1)
        return nullptr;
    return message + lengthPosition;
}

extern "C" int MIBDataManager_CompareRequestID(const std::uint8_t* first, const std::uint8_t* second)
{
    if (!first || !second)
        return -1;
    if (first[0] != second[0])
        return 1;
    return std::memcmp(first + 1, second + 1, first[0]) == 0 ? 0 : 1;
}
