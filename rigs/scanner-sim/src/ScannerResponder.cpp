/*
 * Turns client bytes into scanner answers in two layers, with a buffer between each step. feed()
 * collects raw bytes until a whole packet is there; handlePacket() moves its payload to the
 * command buffer, has complete commands run, and then cuts waiting reply bytes into data packets.
 * A reply is therefore sent only when a packet asks for bytes, perhaps a later one than carried
 * the command. The buffers, the busy count and the event flag last from call to call, so one
 * object belongs to one connection and must get its bytes in order.
 */
#include "ScannerResponder.h"

#include <algorithm>
#include <cstdio>

namespace {

void appendBigEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The casts come before the shifts because a byte is promoted to int, where 0x80 shifted by 24
// would not fit. The caller makes sure that four bytes are there.
std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The header is 12 bytes, with the data length big-endian at offsets 6 to 9. feed() reads the same
// layout and the "announce" case of handlePacket() overwrites that field, so the three must change
// together.
Bytes packet(std::uint8_t type, std::uint8_t subtype, std::uint8_t info, const Bytes& data)
{
    Bytes out = { 'I', 'S', type, subtype, info, 12 };
    appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void appendText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Writes "h", three hex digits of length, the text, and zeros up to a multiple of four. "ABCDE"
// becomes "h005ABCDE" and three zeros, 12 bytes in all.
void appendBlock(Bytes& out, const std::string& text)
{
    char head[8];
    std::snprintf(head, sizeof head, "h%03X", static_cast<unsigned>(text.size() & 0xFFF));
    appendText(out, head);
    appendText(out, text.substr(0, 0xFFF));
    // The outer remainder turns a padding of 4 into 0 when the text already ends on a boundary.
    out.resize(out.size() + (4 - text.size() % 4) % 4, 0);
}

constexpr std::size_t maximumCommand = 1 << 16;

} // namespace

// The busy count is copied out of the fixture because replyFor() counts it down.
ScannerResponder::ScannerResponder(const platform::Value& fixture)
    : m_fixture(fixture)
    , m_busyLeft(fixture["busy"].toInteger(0))
{
}

Bytes ScannerResponder::greeting() const
{
    auto type = static_cast<std::uint8_t>(m_fixture["greetingType"].toInteger(0x80));
    auto info = static_cast<std::uint8_t>(m_fixture["serverInfo"].toInteger(0));
    Bytes out = packet(type, 0, info, {});
    if (m_fixture["badMagic"].toBoolean())
        out[0] = 'X';
    return out;
}

Bytes ScannerResponder::feed(const std::uint8_t* bytes, std::size_t length)
{
    m_input.insert(m_input.end(), bytes, bytes + length);
    Bytes out;
    while (m_input.size() >= 12) {
        std::uint32_t dataLength = bigEndian32(m_input.data() + 6);
        // The length is widened before the addition, so that with a 64-bit size_t a value near the
        // 32-bit limit can't wrap round and pass as a short packet.
        if (m_input.size() < 12 + std::size_t(dataLength))
            break;
        Bytes data(m_input.begin() + 12, m_input.begin() + 12 + dataLength);
        std::uint8_t type = m_input[2];
        std::uint8_t subtype = m_input[3];
        m_input.erase(m_input.begin(), m_input.begin() + 12 + dataLength);
        auto answer = handlePacket(type, subtype, data);
        out.insert(out.end(), answer.begin(), answer.end());
    }
    return out;
}

// In a type 0x20 packet the payload starts with two big-endian numbers: how many command bytes
// follow, and how many reply bytes the client wants. 00 00 00 0C 00 00 00 40 brings 12 command
// bytes and asks for up to 64 back.
Bytes ScannerResponder::handlePacket(std::uint8_t type, std::uint8_t subtype, const Bytes& data)
{
    if (type == 0x21)
        return m_fixture["refuseJob"].toBoolean() ? packet(0xA2, subtype, 0, {}) : packet(0xA1, subtype, 0, {});
    if (type != 0x20 || data.size() < 8)
        return {};
    // Cut to what really follows the two numbers, so the copy below stays inside `data`. The size
    // check above keeps the subtraction from going below zero.
    std::uint32_t dataLength = std::min<std::uint32_t>(bigEndian32(data.data()), static_cast<std::uint32_t>(data.size() - 8));
    std::uint32_t wanted = bigEndian32(data.data() + 4);
    m_command.insert(m_command.end(), data.begin() + 8, data.begin() + 8 + dataLength);
    if (m_command.size() > maximumCommand)
        m_command.clear();
    // Commands run before `wanted` is looked at, so a packet that wants nothing still leaves its
    // replies in m_output for a later one.
    handleCommandBytes();
    if (wanted == 0 || m_fixture["silent"].toBoolean())
        return {};
    Bytes out;
    if (!m_eventSent && m_fixture["asyncEvent"].isInteger()) {
        m_eventSent = true;
        out = packet(0x90, 0, 0, { static_cast<std::uint8_t>(m_fixture["asyncEvent"].toInteger()) });
        if (m_fixture["asyncEventOnly"].toBoolean())
            return out;
    }
    // A data packet whose header announces far more than follows.
    if (m_fixture["announce"].isInteger()) {
        out = packet(0xA0, 0, 0, { 0x06 });
        auto length = static_cast<std::uint32_t>(m_fixture["announce"].toInteger());
        // Overwrites the length field that packet() filled in. An "announce" of 1000 makes it 00
        // 00 03 E8 while a single data byte follows; m_output is left as it is.
        for (int i = 0; i < 4; ++i)
            out[6 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        return out;
    }
    std::size_t chunk = static_cast<std::size_t>(m_fixture["chunk"].toInteger(0));
    if (chunk == 0)
        chunk = std::max<std::size_t>(wanted, 1);
    // An overlong answer fills its last packet to a whole chunk, more than was asked for.
    std::size_t give = wanted;
    // Rounds up to whole chunks: 10 bytes wanted in chunks of 8 give 16.
    if (m_fixture["overlong"].toBoolean())
        give = (wanted + chunk - 1) / chunk * chunk;
    // No more than is waiting can be given. With m_output empty the loop doesn't run, and the
    // client gets no data packet at all.
    give = std::min(give, m_output.size());
    for (std::size_t at = 0; at < give; at += chunk) {
        std::size_t size = std::min(chunk, give - at);
        // Packets the client ignores may come between the data.
        if (at && m_fixture["interleave"].toBoolean()) {
            auto event = packet(0x90, 0, 0, { 1 });
            out.insert(out.end(), event.begin(), event.end());
        }
        auto piece = packet(0xA0, 0, 0, Bytes(m_output.begin() + at, m_output.begin() + at + size));
        out.insert(out.end(), piece.begin(), piece.end());
    }
    m_output.erase(m_output.begin(), m_output.begin() + static_cast<std::ptrdiff_t>(give));
    return out;
}

// Handles two forms until the buffer holds no complete command: two bytes beginning with 0x1C, or
// a 12-byte header of four code characters, "x" and seven hex digits, followed by that many
// parameter bytes. "INFOx0000000" is a whole command without parameters.
void ScannerResponder::handleCommandBytes()
{
    for (;;) {
        if (m_command.size() >= 2 && m_command[0] == 0x1C) {
            std::uint8_t ack = m_command[1] == 0x59 ? static_cast<std::uint8_t>(m_fixture["inquiryAck"].toInteger(6))
                                                    : static_cast<std::uint8_t>(m_fixture["controlAck"].toInteger(6));
            m_output.push_back(ack);
            m_command.erase(m_command.begin(), m_command.begin() + 2);
            continue;
        }
        if (m_command.size() < 12)
            return;
        std::string code(m_command.begin(), m_command.begin() + 4);
        std::string hex(m_command.begin() + 5, m_command.begin() + 12);
        unsigned long length = std::strtoul(hex.c_str(), nullptr, 16);
        // With a broken header there is no telling where the next command starts, so everything
        // buffered is dropped.
        if (m_command[4] != 'x' || length > maximumCommand) {
            m_command.clear();
            return;
        }
        if (m_command.size() < 12 + length)
            return;
        // The parameters are waited for but then discarded; the reply depends on the code and the
        // fixture alone.
        m_command.erase(m_command.begin(), m_command.begin() + 12 + static_cast<std::ptrdiff_t>(length));
        auto reply = replyFor(code);
        m_output.insert(m_output.end(), reply.begin(), reply.end());
    }
}

Bytes ScannerResponder::replyFor(const std::string& code)
{
    Bytes data;
    Bytes items;
    if (code == "INFO" && m_busyLeft > 0) {
        --m_busyLeft;
        appendText(items, "#nrdBUSY");
    } else if (code == "INFO") {
        if (m_fixture["errorFactor"].isString()) {
            appendText(items, "#errd000");
            // Padded first and cut afterwards, so the value is four characters whatever its
            // length: "E" gets three spaces, "ABCDEF" becomes "ABCD".
            appendText(items, (m_fixture["errorFactor"].asString() + "    ").substr(0, 4));
        }
        static const char* const keys[][2] = { { "product", "#PRD" }, { "serial", "#S/N" }, { "version", "#VER" } };
        for (const auto& key : keys) {
            if (!m_fixture[key[0]].isString())
                continue;
            appendText(data, key[1]);
            appendBlock(data, m_fixture[key[0]].asString());
        }
    }
    std::string replyCode = code;
    if (code == "INFO" && m_fixture["replyCode"].isString())
        replyCode = (m_fixture["replyCode"].asString() + "    ").substr(0, 4);
    Bytes header;
    appendText(header, replyCode);
    char length[16];
    // Counts only the data after the header, which is itself filled up to 64 bytes. A lone product
    // "ABC" makes 12 bytes of data and so "x000000C".
    std::snprintf(length, sizeof length, "x%07lX", static_cast<unsigned long>(data.size()));
    appendText(header, length);
    header.insert(header.end(), items.begin(), items.end());
    appendText(header, "#---");
    if (header.size() < 64)
        header.resize(64, 0);
    header.insert(header.end(), data.begin(), data.end());
    return header;
}
