/*
 * Converts SNMP messages between their structure in memory and BER bytes, and OIDs between text,
 * arcs and bytes. Encoding works from the inside out: each element's content is built as a string,
 * then wrapped with its tag and length, up to the outer sequence. Decoding goes the other way,
 * giving the content of each nested element to a Reader of its own and requiring that nothing is
 * left over. Malformed input yields nullopt, not a partial message. No state is kept between
 * calls.
 */
#include <io-plugin/VEKSNMPMessage.h>

#include <algorithm>
#include <charconv>

namespace vekwire {

namespace {

// Reads tag-length-value elements off the front of a view; every length is checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) { }

    bool atEnd() const { return m_bytes.empty(); }

    // The next element's tag and content, or nullopt when it is malformed or runs past the input.
    std::optional<std::pair<std::uint8_t, std::string_view>> element()
    {
        if (m_bytes.size() < 2)
            return std::nullopt;
        auto tag = static_cast<std::uint8_t>(m_bytes[0]);
        std::size_t length = static_cast<std::uint8_t>(m_bytes[1]);
        std::size_t header = 2;
        // With the high bit set, the low seven bits count the length bytes that follow: 82 01 00
        // means 256. A count of zero, BER's indefinite form, is refused, and three bytes at most
        // keep the length below 16 MiB.
        if (length & 0x80) {
            std::size_t count = length & 0x7F;
            if (count == 0 || count > 3 || m_bytes.size() < 2 + count)
                return std::nullopt;
            length = 0;
            for (std::size_t i = 0; i < count; ++i)
                length = (length << 8) | static_cast<std::uint8_t>(m_bytes[2 + i]);
            header += count;
        }
        // The subtraction can't wrap, because the checks above ensure that the header fits. Adding
        // the length to the header instead would need its own overflow check.
        if (m_bytes.size() - header < length)
            return std::nullopt;
        auto content = m_bytes.substr(header, length);
        m_bytes.remove_prefix(header + length);
        return std::pair { tag, content };
    }

    // An element with another tag is consumed all the same, so a caller can't retry it as a
    // different type.
    std::optional<std::string_view> expect(std::uint8_t tag)
    {
        auto next = element();
        if (!next || next->first != tag)
            return std::nullopt;
        return next->second;
    }

    // At most four content bytes are accepted, so the narrowing to 32 bits loses nothing.
    std::optional<std::int32_t> integer()
    {
        auto content = expect(TagInteger);
        if (!content || content->size() > 4)
            return std::nullopt;
        auto value = integerOf(*content);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(*value);
    }

private:
    // The unread rest. It owns no bytes, so the input must outlive the reader and the views it
    // returns.
    std::string_view m_bytes;
};

std::optional<OID> oidOfContent(std::string_view content)
{
    if (content.empty())
        return std::nullopt;
    auto first = static_cast<std::uint8_t>(content[0]);
    // The first byte packs two arcs: 43 gives 1 and 3.
    OID oid { first / 40u, first % 40u };
    std::uint64_t arc = 0;
    std::size_t groups = 0;
    for (std::size_t i = 1; i < content.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(content[i]);
        arc = (arc << 7) | (byte & 0x7F);
        // Each byte adds seven bits, and five of them can hold 35, so the value is checked against
        // 32 bits as well as the count.
        if (++groups > 5 || arc > 0xFFFFFFFFull)
            return std::nullopt;
        if (!(byte & 0x80)) {
            if (oid.size() == maximumOIDArcs)
                return std::nullopt;
            oid.push_back(static_cast<std::uint32_t>(arc));
            arc = 0;
            groups = 0;
        }
    }
    // Groups left over mean that the last byte still announced another one: the arc was cut short.
    if (groups != 0)
        return std::nullopt;
    return oid;
}

std::optional<SNMPMessage> decodePDUElement(Reader& reader, SNMPMessage message)
{
    auto pdu = reader.element();
    // Only context-specific, constructed tags, A0 to BF, can be a PDU. Which of them it is stays
    // for the caller to judge.
    if (!pdu || (pdu->first & 0xE0) != 0xA0)
        return std::nullopt;
    message.pduType = pdu->first;
    Reader fields(pdu->second);
    auto requestID = fields.integer();
    auto errorStatus = fields.integer();
    auto errorIndex = fields.integer();
    auto list = fields.expect(TagSequence);
    // The four reads are checked together; one failure refuses the PDU, whatever the later reads
    // gave.
    if (!requestID || !errorStatus || !errorIndex || !list || !fields.atEnd())
        return std::nullopt;
    message.requestID = *requestID;
    message.errorStatus = *errorStatus;
    message.errorIndex = *errorIndex;
    Reader bindings(*list);
    while (!bindings.atEnd()) {
        if (message.bindings.size() == maximumBindings)
            return std::nullopt;
        auto entry = bindings.expect(TagSequence);
        if (!entry)
            return std::nullopt;
        Reader parts(*entry);
        auto oidContent = parts.expect(TagObjectIdentifier);
        auto value = parts.element();
        if (!oidContent || !value || !parts.atEnd())
            return std::nullopt;
        auto oid = oidOfContent(*oidContent);
        if (!oid)
            return std::nullopt;
        // The value keeps its tag and undecoded content. It is copied, since the views end with
        // the caller's input.
        message.bindings.push_back({ std::move(*oid), value->first, std::string(value->second), std::nullopt });
    }
    return message;
}

} // namespace

std::optional<OID> parseOID(std::string_view text)
{
    OID oid;
    while (!text.empty()) {
        auto dot = text.find('.');
        auto part = text.substr(0, dot);
        std::uint32_t arc = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), arc);
        // The whole part must be a number that fits 32 bits, so "1..3", "1.3x" and "1.-3" are
        // refused.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || oid.size() == maximumOIDArcs)
            return std::nullopt;
        oid.push_back(arc);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
        // A trailing dot leaves nothing after it and is refused here, as the loop would otherwise
        // just end.
        if (text.empty())
            return std::nullopt;
    }
    // The first two arcs must share one byte when encoded: 2.175 gives 2 * 40 + 175 = 255, the
    // largest that fits.
    if (oid.size() < 2 || oid[0] > 2 || (oid[0] < 2 && oid[1] >= 40) || oid[1] > 175)
        return std::nullopt;
    return oid;
}

std::string oidText(const OID& oid)
{
    std::string text;
    for (auto arc : oid)
        text += (text.empty() ? "" : ".") + std::to_string(arc);
    return text;
}

// An OID is not below itself. The size test also keeps the comparison from reading past the
// shorter OID.
bool isBelow(const OID& oid, const OID& prefix)
{
    return oid.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

// Gives the shortest two's complement form, high byte first: 127 is 7F, 128 is 00 80 and -1 is FF.
std::string integerContent(std::int64_t value)
{
    std::string bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> shift) & 0xFF));
    // Drop leading bytes that only repeat the sign of the next one.
    std::size_t start = 0;
    // The last byte is never dropped, so zero still gives one byte.
    while (start + 1 < bytes.size()) {
        auto byte = static_cast<std::uint8_t>(bytes[start]);
        auto next = static_cast<std::uint8_t>(bytes[start + 1]);
        if ((byte == 0x00 && !(next & 0x80)) || (byte == 0xFF && (next & 0x80)))
            ++start;
        else
            break;
    }
    return bytes.substr(start);
}

std::string unsignedContent(std::uint64_t value)
{
    std::string bytes;
    do {
        bytes.insert(bytes.begin(), static_cast<char>(value & 0xFF));
        value >>= 8;
    } while (value);
    // A leading zero keeps a set high bit from reading as a sign: 200 becomes 00 C8.
    if (static_cast<std::uint8_t>(bytes[0]) & 0x80)
        bytes.insert(bytes.begin(), '\0');
    return bytes;
}

// The reverse of oidOfContent. Fewer than two arcs give empty content, which that function
// refuses.
std::string oidContent(const OID& oid)
{
    std::string bytes;
    if (oid.size() < 2)
        return bytes;
    bytes.push_back(static_cast<char>(oid[0] * 40 + oid[1]));
    for (std::size_t i = 2; i < oid.size(); ++i) {
        std::string groups;
        std::uint32_t arc = oid[i];
        groups.insert(groups.begin(), static_cast<char>(arc & 0x7F));
        // Groups are put in front from the lowest up, and all but the last byte carry the
        // continuation bit: 311 becomes 82 37.
        while (arc >>= 7)
            groups.insert(groups.begin(), static_cast<char>(0x80 | (arc & 0x7F)));
        bytes += groups;
    }
    return bytes;
}

std::optional<std::int64_t> integerOf(std::string_view content)
{
    if (content.empty() || content.size() > 8)
        return std::nullopt;
    // Starting from all ones for a negative number extends its sign as bytes shift in: FF 7F gives
    // -129.
    std::uint64_t value = static_cast<std::uint8_t>(content[0]) & 0x80 ? ~0ull : 0;
    for (char byte : content)
        value = (value << 8) | static_cast<std::uint8_t>(byte);
    return static_cast<std::int64_t>(value);
}

std::string encodeTLV(std::uint8_t tag, std::string_view content)
{
    std::string element(1, static_cast<char>(tag));
    std::size_t length = content.size();
    // Lengths below 128 take one byte. Longer ones are preceded by the count of their bytes: 300
    // becomes 82 01 2C.
    if (length < 0x80) {
        element.push_back(static_cast<char>(length));
    } else {
        std::string digits;
        for (; length; length >>= 8)
            digits.insert(digits.begin(), static_cast<char>(length & 0xFF));
        element.push_back(static_cast<char>(0x80 | digits.size()));
        element += digits;
    }
    element.append(content);
    return element;
}

std::string encodePDU(const SNMPMessage& message)
{
    std::string list;
    // A binding's rawValue replaces its whole value element, so it must bring its own tag and
    // length.
    for (const auto& binding : message.bindings)
        list += encodeTLV(TagSequence,
            encodeTLV(TagObjectIdentifier, oidContent(binding.oid)) + binding.rawValue.value_or(encodeTLV(binding.kind, binding.content)));
    return encodeTLV(message.pduType,
        encodeTLV(TagInteger, integerContent(message.requestID)) + encodeTLV(TagInteger, integerContent(message.errorStatus))
            + encodeTLV(TagInteger, integerContent(message.errorIndex)) + encodeTLV(TagSequence, list));
}

std::string encodeMessage(const SNMPMessage& message)
{
    return encodeTLV(TagSequence,
        encodeTLV(TagInteger, integerContent(message.version)) + encodeTLV(TagOctetString, message.community) + encodePDU(message));
}

// For a PDU without the message wrapper; version and community keep their defaults.
std::optional<SNMPMessage> decodePDU(std::string_view bytes)
{
    Reader reader(bytes);
    auto message = decodePDUElement(reader, {});
    if (!message || !reader.atEnd())
        return std::nullopt;
    return message;
}

std::optional<SNMPMessage> decodeMessage(std::string_view bytes)
{
    Reader outer(bytes);
    auto sequence = outer.expect(TagSequence);
    if (!sequence || !outer.atEnd())
        return std::nullopt;
    Reader reader(*sequence);
    auto version = reader.integer();
    auto community = reader.expect(TagOctetString);
    if (!version || !community)
        return std::nullopt;
    SNMPMessage header;
    header.version = *version;
    header.community = std::string(*community);
    auto message = decodePDUElement(reader, std::move(header));
    // Both levels must be used up: the outer check refuses bytes after the message, this one bytes
    // after the PDU.
    if (!message || !reader.atEnd())
        return std::nullopt;
    return message;
}

} // namespace vekwire
