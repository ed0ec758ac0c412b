// The reader of the middleware's command stream.
#include <linewright/replay/EclDecoder.h>

#include <cstdio>
#include <sstream>

namespace linewright {

namespace {

// Turns a byte stream into a list of commands in one forward pass. decode() takes the control
// bytes itself and passes escape sequences to nested readers, which fill a DecodedCommand through
// one shared Reader cursor. The cursor does not check bounds when it reads, so the readers ask
// has() before they take bytes. A reader returns an empty optional on success and an error text
// otherwise, and the first error ends the decoding. describe() and listing() then turn the result
// into text that can be compared.
constexpr uint8_t kEsc = 0x1B;

// Forward-only cursor over borrowed bytes; it copies nothing, so the stream must outlive it. As
// long as callers ask has() first, m_at stays at or below the size.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) { }

    bool atEnd() const { return m_at >= m_bytes.size(); }
    size_t offset() const { return m_at; }
    // Compares n with what is left instead of adding it to the position, so a large n cannot
    // overflow the sum.
    bool has(size_t n) const { return m_bytes.size() - m_at >= n; }
    // Unchecked: call it only after has() has covered the byte.
    uint8_t byte() { return m_bytes[m_at++]; }
    // Low byte first: 34 12 reads as 0x1234. The low byte is taken in a statement of its own
    // because the operands of | have no fixed order of evaluation.
    uint16_t u16()
    {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    // Low word first, so 78 56 34 12 reads as 0x12345678. The high word is widened before the
    // shift, as it would otherwise be shifted as a signed int.
    uint32_t u32()
    {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    // The bytes consumed since `start`, which must be an earlier offset() of this reader.
    std::span<const uint8_t> from(size_t start) const { return m_bytes.subspan(start, m_at - start); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

std::string fail(size_t offset, const std::string& what)
{
    return "offset " + std::to_string(offset) + ": " + what;
}

// One PackBits row of `length` bytes; false when the data ends or a group crosses the row end.
bool unpackRow(Reader& in, size_t length, std::vector<uint8_t>& row)
{
    // The row must come in empty, since its size is the progress counter. A length of 0 takes
    // nothing from the stream.
    while (row.size() < length) {
        if (!in.has(1))
            return false;
        const auto header = static_cast<int8_t>(in.byte());
        // A header of 0x80 stands for no data; it is skipped and the next byte is a header again.
        if (header == -128)
            continue;
        // Literal group: header 2 means the next 3 bytes are copied as they are.
        if (header >= 0) {
            const size_t count = static_cast<size_t>(header) + 1;
            if (!in.has(count) || row.size() + count > length)
                return false;
            for (size_t i = 0; i < count; ++i)
                row.push_back(in.byte());
        } else {
            // Repeat group: header 0xFE is -2, so 1 - (-2) = 3 copies of the one byte that
            // follows.
            const size_t count = static_cast<size_t>(1 - header);
            if (!in.has(1) || row.size() + count > length)
                return false;
            row.insert(row.end(), count, in.byte());
        }
    }
    return true;
}

// Reads `rows` rows of `rowBytes` expanded bytes each. Compressed rows are unpacked one at a time,
// so a group may not run from one row into the next. On an error the command is left half filled,
// which does no harm because decode() drops it.
std::optional<std::string> readRows(Reader& in, DecodedCommand& command, size_t rowBytes, size_t rows)
{
    const size_t start = in.offset();
    for (size_t r = 0; r < rows; ++r) {
        std::vector<uint8_t> row;
        if (command.compressed) {
            if (!unpackRow(in, rowBytes, row))
                return fail(in.offset(), "compressed row " + std::to_string(r) + " is cut short");
        } else {
            if (!in.has(rowBytes))
                return fail(in.offset(), "row " + std::to_string(r) + " is cut short");
            for (size_t i = 0; i < rowBytes; ++i)
                row.push_back(in.byte());
        }
        command.rows.push_back(std::move(row));
    }
    // Keeps the raster bytes in their sent form, still packed if they were compressed. decode()
    // relies on this size to tell the command's own bytes from its raster data.
    const auto sent = in.from(start);
    command.data.assign(sent.begin(), sent.end());
    return std::nullopt;
}

// ESC ( letter lo hi parameters...
std::optional<std::string> readEcl2(Reader& in, DecodedCommand& command)
{
    if (!in.has(3))
        return fail(in.offset(), "ECL 2 command is cut short");
    const uint8_t letter = in.byte();
    const uint16_t length = in.u16();
    // With all parameters known to be there, the cases below only compare the length with what
    // they read and need no further has().
    if (!in.has(length))
        return fail(in.offset(), "parameters of ESC ( " + std::string(1, static_cast<char>(letter)) + " are cut short");
    auto expect = [&](uint16_t n) { return length == n; };
    // Takes a unit word and a value word, and accepts the pair only when the unit is 1440. It
    // consumes 4 bytes, so the length has to be checked before it is called.
    auto skip1440 = [&]() {
        const uint16_t unit = in.u16();
        command.value = in.u16();
        return unit == 1440;
    };
    switch (letter) {
    case 'r':
        if (!expect(2))
            break;
        command.code = 1;
        command.p[0] = in.byte();
        command.p[1] = in.byte();
        // The first byte is the low one: parameters 01 02 give 0x0201, which inkColour() reads as
        // colour 2 in its light form.
        command.value = command.p[0] | (command.p[1] << 8);
        return std::nullopt;
    case 'i':
        // The length alone chooses the code: one byte is 5, any other length is 24. With length 0
        // modeData stays empty and the value is 0.
        command.code = length == 1 ? 5 : 24;
        for (uint16_t i = 0; i < length; ++i)
            command.modeData.push_back(in.byte());
        command.value = length ? command.modeData[0] : 0;
        return std::nullopt;
    case 'V':
    case 'v':
        // The same letter has a 16-bit and a 32-bit form, told apart by the length: 2 bytes give
        // code 6 or 7, 4 bytes give 19 or 20. The values are read unsigned, so a move is never
        // negative.
        if (expect(2)) {
            command.code = letter == 'V' ? 6 : 7;
            command.value = in.u16();
            return std::nullopt;
        }
        if (expect(4)) {
            command.code = letter == 'V' ? 19 : 20;
            command.value = in.u32();
            return std::nullopt;
        }
        break;
    case '\\':
    case 'd':
        if (expect(4) && skip1440()) {
            command.code = letter == '\\' ? 10 : 14;
            return std::nullopt;
        }
        break;
    case 'e':
        if (!expect(2))
            break;
        command.code = 15;
        command.p[0] = in.byte();
        command.p[1] = in.byte();
        command.value = command.p[0];
        return std::nullopt;
    case 'D':
        if (!expect(4))
            break;
        command.code = 16;
        command.value = in.u16();
        // The two bytes go to p[2] and p[3], their places in the stream after the two-byte base;
        // p[0] and p[1] stay 0.
        command.p[2] = in.byte();
        command.p[3] = in.byte();
        return std::nullopt;
    case '$':
        if (!expect(4))
            break;
        command.code = 21;
        command.value = in.u32();
        return std::nullopt;
    case 'S':
        if (!expect(8))
            break;
        command.code = kEclPaperSize;
        command.value = in.u32();
        command.z = in.u32();
        return std::nullopt;
    case 'K':
        // The length test comes first, so the byte is read only when all three are present. A
        // first byte other than 0 ends in the unknown-command error.
        if (!expect(3) || in.byte() != 0)
            break;
        command.code = 22;
        command.p[0] = in.byte();
        command.p[1] = in.byte();
        return std::nullopt;
    default:
        break;
    }
    // Reached by an unlisted letter and by a known letter whose length or fixed parameter does not
    // fit. The offset given is that of the ESC, not of the parameter.
    return fail(command.offset, "unknown command ESC ( " + std::string(1, static_cast<char>(letter)) + " of "
            + std::to_string(length) + " bytes");
}

// Called with the ESC already consumed. A break out of the switch means the command ended too
// soon, while an unlisted letter returns its own error from the default case.
std::optional<std::string> readEsc(Reader& in, DecodedCommand& command)
{
    if (!in.has(1))
        return fail(in.offset(), "ESC at the end of the stream");
    const uint8_t letter = in.byte();
    switch (letter) {
    case '(':
        return readEcl2(in, command);
    case 'r':
        if (!in.has(1))
            break;
        command.code = 0;
        command.value = in.byte();
        return std::nullopt;
    case '$':
    case '\\':
        if (!in.has(2))
            break;
        command.code = letter == '$' ? 8 : 9;
        command.value = in.u16();
        return std::nullopt;
    case 0x06:
        command.code = 13;
        return std::nullopt;
    case '@':
        command.code = kEclReset;
        return std::nullopt;
    case 'U':
        if (!in.has(1))
            break;
        command.code = 23;
        command.p[0] = in.byte();
        command.value = command.p[0];
        return std::nullopt;
    case '.': {
        if (!in.has(6))
            break;
        command.code = 4;
        for (uint8_t& b : command.p)
            b = in.byte();
        command.x = in.u16();
        command.compressed = command.p[0] == 1;
        // Rows carry one bit per column whatever the dot size.
        return readRows(in, command, (command.x + 7u) / 8u, command.p[3]);
    }
    // Has a 7-byte header that grows to 12 when the second byte is 4 or 5. The row width x is
    // already in bytes here, unlike the column count of ESC . above.
    case 'i': {
        if (!in.has(7))
            break;
        command.p[0] = in.byte();
        command.p[1] = in.byte();
        command.p[2] = in.byte();
        command.x = in.u16();
        command.y = in.u16();
        // Mode 4 is the plain and mode 5 the packed form of the longer header. The size in z is
        // only recorded; x and y decide how much raster data is read.
        if (command.p[1] == 4 || command.p[1] == 5) {
            if (!in.has(5))
                break;
            command.code = 18;
            command.p8 = in.byte();
            command.z = in.u32();
            command.compressed = command.p[1] == 5;
        } else {
            command.code = 17;
            command.compressed = command.p[1] == 1;
        }
        return readRows(in, command, command.x, command.y);
    }
    default:
        return fail(command.offset, "unknown command ESC " + std::to_string(letter));
    }
    return fail(in.offset(), "command ESC " + std::string(1, static_cast<char>(letter)) + " is cut short");
}

} // namespace

// Each round consumes at least one byte, so the loop ends. The commands decoded before an error
// stay in the result, the failing one is left out, and nothing after it is read because its length
// is unknown.
DecodeResult EclDecoder::decode(std::span<const uint8_t> stream)
{
    DecodeResult result;
    Reader in(stream);
    while (!in.atEnd()) {
        DecodedCommand command;
        command.offset = in.offset();
        const uint8_t first = in.byte();
        std::optional<std::string> error;
        if (first == 0x0C)
            command.code = 11;
        else if (first == 0x0D)
            command.code = 12;
        else if (first == kEsc)
            error = readEsc(in, command);
        else
            error = fail(command.offset, "stray byte " + std::to_string(first) + " outside raster data");
        if (error) {
            result.error = error;
            return result;
        }
        // The command's own bytes end where its raster data starts.
        const auto all = in.from(command.offset);
        // For a raster of 512 columns and 8 plain rows the command spans 8 + 512 bytes; taking off
        // the 512 of data leaves the 8 header bytes.
        command.bytes.assign(all.begin(), all.end() - static_cast<std::ptrdiff_t>(command.data.size()));
        result.commands.push_back(std::move(command));
    }
    return result;
}

// The text is compared with expected listings, so a change of wording here changes their outcome.
std::string DecodedCommand::describe() const
{
    std::ostringstream out;
    // Widened to int because a stream prints a uint8_t as a character.
    auto pv = [this](int i) { return static_cast<int>(p[i]); };
    switch (code) {
    case 0: out << "color " << value; break;
    case 1: out << "color2 " << pv(0) << " " << pv(1); break;
    case 4:
        out << "raster comp=" << pv(0) << " density=" << pv(1) << " hdensity=" << pv(2) << " rows=" << pv(3)
            << " columns=" << x;
        break;
    case 5: out << "mode " << value; break;
    case 6: out << "vpos " << value; break;
    case 7: out << "move-v " << value; break;
    case 8: out << "hpos " << value; break;
    case 9: out << "move-h " << value; break;
    case 10: out << "move-h/1440 " << value; break;
    case 11: out << "form-feed"; break;
    case 12: out << "carriage-return"; break;
    case 13: out << "ack"; break;
    case 14: out << "d/1440 " << value; break;
    case 15: out << "dot-size x=" << pv(0) << " size=" << pv(1); break;
    case 16: out << "resolution base=" << value << " v=" << pv(2) << " h=" << pv(3); break;
    case 17:
        out << "raster2 color=" << pv(0) << " comp=" << pv(1) << " bits=" << pv(2) << " bytes=" << x << " rows=" << y;
        break;
    case 18:
        // Prints the flag and not p[1], so modes 4 and 5 show as comp=0 and comp=1.
        out << "raster2-size color=" << pv(0) << " comp=" << (compressed ? 1 : 0) << " bits=" << pv(2)
            << " bytes=" << x << " rows=" << y << " p8=" << static_cast<int>(p8) << " size=" << z;
        break;
    case 19: out << "vpos32 " << value; break;
    case 20: out << "move-v32 " << value; break;
    case 21: out << "hpos32 " << value; break;
    case 22: out << "mono-mode " << pv(0) << " " << pv(1); break;
    case 23: out << "direction " << value; break;
    case kEclReset: out << "reset"; break;
    case kEclPaperSize: out << "paper width=" << value << " length=" << z << " /360"; break;
    case 24: {
        out << "mode-data";
        // Holds a space, two hex digits and the terminator.
        char hex[4];
        for (uint8_t b : modeData) {
            std::snprintf(hex, sizeof hex, " %02X", b);
            out << hex;
        }
        break;
    }
    default: out << "unknown"; break;
    }
    if (!rows.empty())
        out << " +" << rows.size() << " rows";
    return out.str();
}

// An error, if there is one, becomes the last line, after the commands that were read before it.
std::string EclDecoder::listing(const DecodeResult& result)
{
    std::string text;
    for (const DecodedCommand& command : result.commands)
        text += command.describe() + "\n";
    if (result.error)
        text += "error: " + *result.error + "\n";
    return text;
}

} // namespace linewright
