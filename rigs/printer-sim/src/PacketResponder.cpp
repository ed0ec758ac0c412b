/*
 * Builds the simulated printer's replies to two-letter commands, status requests and device ID
 * requests from one fixture. A command becomes a text key, which is tried against the stalled,
 * unsupported and recorded entries in turn before a reply is computed. A status request first
 * takes in a changed fixture file, and commands share the fixture it replaces. In each case
 * nullopt stands for a printer that does not answer.
 */
#include "PacketResponder.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace printersim {

namespace {

constexpr std::size_t overlongPadding = 4000;
constexpr std::size_t extensionBlockSize = 128;
constexpr std::string_view extensionPrefix = "@BDC PS\r\ncd:";

// Low byte first: 300 is written as 2C 01.
void appendLittle16(Bytes& bytes, unsigned value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The length has one byte, so the value is cut at 255 to keep the two in step.
void appendField(Bytes& body, std::uint8_t identifier, const Bytes& value)
{
    body.push_back(static_cast<char>(identifier));
    body.push_back(static_cast<char>(std::min<std::size_t>(value.size(), 255)));
    body.append(value.substr(0, 255));
}

} // namespace

// The letters, a colon and the parameters in small hexadecimal digits: "cd" 02 00 05 00 gives
// "cd:0500". The announced length must match exactly, otherwise there is no key.
std::optional<std::string> PacketResponder::commandKey(std::string_view command)
{
    if (command.size() < 4)
        return std::nullopt;
    std::size_t length = static_cast<unsigned char>(command[2]) | (static_cast<unsigned char>(command[3]) << 8);
    if (command.size() != 4 + length)
        return std::nullopt;
    std::string key(command.substr(0, 2));
    key.push_back(':');
    for (unsigned char byte : command.substr(4)) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        key.append(digits);
    }
    return key;
}

Bytes PacketResponder::lengthened(const std::string& key, Bytes reply) const
{
    if (m_fixture.overlong.count(key))
        reply.append(overlongPadding, 'X');
    return reply;
}

// Needs two parameter bytes, the block number with the low byte first; reply() checks this by the
// command's size of 6. Blocks count from 1, and block 0 asks for their number.
Bytes PacketResponder::extensionReply(std::string_view parameters) const
{
    unsigned block = static_cast<unsigned char>(parameters[0]) | (static_cast<unsigned char>(parameters[1]) << 8);
    Bytes reply(extensionPrefix);
    appendLittle16(reply, block);
    reply.push_back(':');
    if (!m_fixture.hasExtensionArea || (block > m_fixture.extensionBlocks)) {
        reply.append("NA;\f");
        return reply;
    }
    if (block == 0) {
        // bytes 12 and 13 are zero here already (block 0), then ":" count ";" form feed.
        appendLittle16(reply, m_fixture.extensionBlocks);
        reply.append(";\f");
        return reply;
    }
    appendLittle16(reply, extensionBlockSize);
    reply.push_back(':');
    reply.append(3, '\0');
    Bytes data(extensionBlockSize, '\0');
    const std::size_t start = (block - 1) * extensionBlockSize;
    // Counters are four bytes, low byte first, and may cross a block border: one at offset 126
    // puts two bytes at the end of block 1 and two at the start of block 2.
    for (const auto& [offset, counter] : m_fixture.extensionCounters)
        for (std::size_t index = 0; index < 4; ++index)
            if (offset + index >= start && offset + index < start + extensionBlockSize)
                data[offset + index - start] = static_cast<char>((counter >> (8 * index)) & 0xFF);
    reply.append(data);
    // The explicit length is needed because the text begins with zero bytes.
    reply.append("\0\0;\f", 4);
    return reply;
}

std::optional<Bytes> PacketResponder::reply(std::string_view command)
{
    auto key = commandKey(command);
    // A malformed command is answered with a single zero byte, not with silence.
    if (!key)
        return Bytes("\0", 1);
    if (m_fixture.stalled.count(*key))
        return std::nullopt;
    const std::string letters = key->substr(0, 2);
    if (m_fixture.unsupported.count(letters))
        return lengthened(*key, letters + std::string(":NA;\0", 5));
    // A recorded reply goes before the computed one, so a fixture can replace single extension
    // blocks.
    if (auto found = m_fixture.replies.find(*key); found != m_fixture.replies.end())
        return lengthened(*key, found->second);
    if (letters == "cd" && command.size() == 6)
        return lengthened(*key, extensionReply(command.substr(4)));
    return lengthened(*key, letters + std::string(":NA;\0", 5));
}

void PacketResponder::followFixtureFile(std::filesystem::path path)
{
    std::error_code error;
    m_fixtureTime = std::filesystem::last_write_time(path, error);
    m_fixtureSize = std::filesystem::file_size(path, error);
    m_fixturePath = std::move(path);
}

// A file that cannot be read as a fixture leaves the old one in use and the old time and size
// noted, so the next status request tries again.
void PacketResponder::reloadIfChanged()
{
    if (m_fixturePath.empty())
        return;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(m_fixturePath, error);
    const auto size = std::filesystem::file_size(m_fixturePath, error);
    if (error || (time == m_fixtureTime && size == m_fixtureSize))
        return;
    auto fixture = PrinterFixture::readFile(m_fixturePath);
    if (!fixture)
        return;
    m_fixture = std::move(fixture.value());
    m_fixtureTime = time;
    m_fixtureSize = size;
}

std::optional<Bytes> PacketResponder::statusReply()
{
    reloadIfChanged();
    if (m_fixture.stalled.count("status"))
        return std::nullopt;
    if (m_fixture.hasRawStatus)
        return lengthened("status", m_fixture.rawStatus);
    std::uint8_t code = 0, error = m_fixture.errorCode;
    if (auto fields = m_statusOverride ? m_statusOverride() : std::nullopt) {
        std::tie(code, error) = *fields;
    } else {
        // Each request takes the next code and the last one repeats: three codes are sent as
        // first, second, third, third. Requests answered by the override do not advance the list.
        code = m_fixture.statusCodes[std::min(m_statusIndex, m_fixture.statusCodes.size() - 1)];
        ++m_statusIndex;
    }
    Bytes body;
    appendField(body, 0x01, Bytes(1, static_cast<char>(code)));
    appendField(body, 0x02, Bytes(1, static_cast<char>(error)));
    if (m_fixture.flags)
        appendField(body, 0x0A, *m_fixture.flags);
    if (m_fixture.tank)
        appendField(body, 0x0D, Bytes(1, static_cast<char>(*m_fixture.tank)));
    if (m_fixture.ink)
        appendField(body, 0x0F, *m_fixture.ink);
    if (m_fixture.serial)
        appendField(body, 0x40, *m_fixture.serial);
    // Appended as they stand, so these bytes must bring their own identifiers and lengths.
    body.append(m_fixture.paperFields);
    body.append(m_fixture.extraFields);
    // This filler is counted in the body's length, while the padding from lengthened() follows
    // after the counted part.
    if (m_fixture.overlong.count("status"))
        appendField(body, 0x7F, Bytes(250, 'X'));
    Bytes reply("@BDC ST2\r\n");
    appendLittle16(reply, static_cast<unsigned>(body.size()));
    reply.append(body);
    return lengthened("status", reply);
}

std::optional<Bytes> PacketResponder::deviceIDReply()
{
    if (m_fixture.stalled.count("deviceID"))
        return std::nullopt;
    Bytes text = lengthened("deviceID", m_fixture.deviceID);
    // The length counts its own two bytes and goes high byte first: 50 bytes of text give 00 34.
    // Padding for an overlong reply is already included.
    const std::size_t total = std::min<std::size_t>(text.size() + 2, 0xFFFF);
    Bytes reply;
    reply.push_back(static_cast<char>((total >> 8) & 0xFF));
    reply.push_back(static_cast<char>(total & 0xFF));
    reply.append(text);
    return reply;
}

} // namespace printersim
