// The command builder: command codes to bytes, and the senders that fill the parameter block
// from the instance's state for each purpose.
#include "EclCommand.h"

#include "HostServices.h"

#include <cstring>

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr int32_t kMaxShortMove = 16383;
constexpr int32_t kMaxLongMove = 134217727;

struct ByteWriter {
    uint8_t* out;
    int32_t length = 0;

    ByteWriter& put(uint8_t b)
    {
        out[length++] = b;
        return *this;
    }
    ByteWriter& put16(uint16_t value) { return put(value & 0xFF).put(value >> 8); }
    ByteWriter& put32(uint32_t value) { return put16(value & 0xFFFF).put16(value >> 16); }
    // ESC ( letter, then the little-endian parameter length.
    ByteWriter& ecl2(uint8_t letter, uint16_t parameterBytes)
    {
        return put(kEsc).put('(').put(letter).put16(parameterBytes);
    }
};

const FB_DATA_REC& currentPassData(const UNI_FB_GLOBAL* fb)
{
    int32_t phase = fb->phaseIndex;
    if (phase < 0 || phase >= FB_PHASE_COUNT)
        phase = FB_PHASE_WEAVE;
    return fb->passData[phase];
}

int32_t interleaveOf(const FB_DATA_REC& data)
{
    return data.interleave < 1 ? 1 : data.interleave;
}

int32_t failOutput(UNI_FB_GLOBAL* fb)
{
    fb->status = FB_STATUS_OUTPUT;
    return 0;
}

int32_t send(UNI_FB_GLOBAL* fb, uint32_t code, const TAG_ECL_REC& record, int16_t tolerate = 0)
{
    if (UniversalECL(fb, code, tolerate, &record))
        return 1;
    return failOutput(fb);
}

int32_t sendValue(UNI_FB_GLOBAL* fb, uint32_t code, uint16_t value)
{
    TAG_ECL_REC record{};
    record.u.v = value;
    return send(fb, code, record);
}

int32_t sendWord(UNI_FB_GLOBAL* fb, uint32_t code, uint32_t value)
{
    TAG_ECL_REC record{};
    record.u.w = value;
    return send(fb, code, record);
}

int32_t sendBytes(UNI_FB_GLOBAL* fb, uint32_t code, uint8_t p0, uint8_t p1)
{
    TAG_ECL_REC record{};
    record.u.p[0] = p0;
    record.u.p[1] = p1;
    return send(fb, code, record);
}

// Positive amounts go out as full chunks followed by the rest; others as one command.
template<typename Sender>
int32_t sendInChunks(int64_t amount, int64_t chunk, Sender sendOne)
{
    while (amount > chunk) {
        if (!sendOne(chunk))
            return 0;
        amount -= chunk;
    }
    return sendOne(amount);
}

}  // namespace

extern "C" {

int32_t BuildECL(const UNI_FB_GLOBAL* fb, uint32_t code, const TAG_ECL_REC* record, uint8_t* out)
{
    if (!fb || !record || !out)
        return -1;
    const bool twoHead = fb->command.twoHead != 0;
    const auto& u = record->u;
    ByteWriter w{out};
    switch (code) {
    case ECL_COLOR:
        if (twoHead)
            return -1;
        w.put(kEsc).put('r').put(u.v & 0xFF);
        break;
    case ECL_COLOR2:
        if (twoHead)
            return -1;
        w.ecl2('r', 2).put(u.v & 0xFF).put(u.v >> 8);
        break;
    case ECL_RASTER:
        if (twoHead)
            return -1;
        w.put(kEsc).put('.').put(u.p[0]).put(u.p[1]).put(u.p[2]).put(u.p[3]).put16(record->x);
        break;
    case ECL_MODE:
        w.ecl2('i', 1).put(u.p[0]);
        break;
    case ECL_VPOS_ABS:
        w.ecl2('V', 2).put16(u.v);
        break;
    case ECL_VPOS_REL:
        w.ecl2('v', 2).put16(u.v);
        break;
    case ECL_HPOS_ABS:
        w.put(kEsc).put('$').put16(u.v);
        break;
    case ECL_HPOS_REL:
        w.put(kEsc).put('\\').put16(u.v);
        break;
    case ECL_HPOS_REL_1440:
        w.ecl2('\\', 4).put16(1440).put16(u.v);
        break;
    case ECL_FORM_FEED:
        w.put(0x0C);
        break;
    case ECL_CARRIAGE_RETURN:
        w.put(0x0D);
        break;
    case ECL_ACK:
        w.put(kEsc).put(0x06);
        break;
    case ECL_D_1440:
        w.ecl2('d', 4).put16(1440).put16(u.v);
        break;
    case ECL_DOT_SIZE:
        w.ecl2('e', 2).put(u.p[0]).put(u.p[1]);
        break;
    case ECL_RESOLUTION_2HEAD:
        if (!twoHead)
            return -1;
        w.ecl2('D', 4).put16(u.v).put(u.p[2]).put(u.p[3]);
        break;
    case ECL_RASTER_2HEAD:
        if (!twoHead)
            return -1;
        w.put(kEsc).put('i').put(u.p[0]).put(u.p[1]).put(u.p[2]).put16(record->x).put16(record->y);
        break;
    case ECL_RASTER_2HEAD_SIZE:
        if (!twoHead)
            return -1;
        w.put(kEsc).put('i').put(u.p[0]).put(u.p[1] == 1 ? 5 : 4).put(u.p[2]).put16(record->x)
            .put16(record->y).put(record->p8).put32(record->z);
        break;
    case ECL_VPOS_ABS_32:
        w.ecl2('V', 4).put32(u.w);
        break;
    case ECL_VPOS_REL_32:
        w.ecl2('v', 4).put32(u.w);
        break;
    case ECL_HPOS_ABS_32:
        w.ecl2('$', 4).put32(u.w);
        break;
    case ECL_MONO_MODE:
        w.ecl2('K', 3).put(0).put(u.p[0]).put(u.p[1]);
        break;
    case ECL_DIRECTION:
        w.put(kEsc).put('U').put(u.p[0]);
        break;
    case ECL_MODE_DATA:
        if (u.mode.count > FB_MODE_BYTES)
            return -1;
        w.ecl2('i', u.mode.count);
        for (uint16_t i = 0; i < u.mode.count; ++i)
            w.put(u.mode.bytes[i]);
        break;
    default:  // 2, 3 (sent by pointer) and unknown codes
        return -1;
    }
    return w.length;
}

int32_t UniversalECL(UNI_FB_GLOBAL* fb, uint32_t code, int16_t tolerate, const TAG_ECL_REC* record)
{
    if (!fb || !record || code >= ECL_COMMAND_COUNT)
        return 0;
    // A tolerated refusal keeps the rest of the pass going out in step, but the pass has lost
    // data: it is remembered so that the pass fails once its rows are out.
    auto out = [&](const uint8_t* bytes, int32_t length) -> int32_t {
        if (FB_UniECL(fb->local, code, bytes, length, 0, record))
            return 1;
        if (!tolerate)
            return 0;
        fb->refusedInPass = 1;
        return 1;
    };
    if (code == ECL_DATA)
        return out(record->u.data, record->x);
    uint8_t bytes[ECL_MAX_COMMAND_BYTES];
    const int32_t length = BuildECL(fb, code, record, bytes);
    if (length < 0)
        return 0;
    return out(bytes, length);
}

int32_t SendDirectionCommand(UNI_FB_GLOBAL* fb, int32_t direction)
{
    if (!fb->command.direction || !fb->setting.shiftTextPresent)
        return 1;
    return sendBytes(fb, ECL_DIRECTION, direction != 0 ? 0x31 : 0x33, 0);
}

int32_t SendColorCommand(UNI_FB_GLOBAL* fb, int32_t plane)
{
    static const uint8_t form0[] = {0, 2, 1, 4};
    static const uint16_t form1[] = {0x0000, 0x0200, 0x0100, 0x0400, 0x0201, 0x0101};
    if (fb->command.colorCommandForm == 0) {
        // Three-colour sets have no black plane, so their planes start at the second code.
        const int32_t slot = fb->init.colorDef == 2 ? plane + 1 : plane;
        if (slot < 0 || slot >= static_cast<int32_t>(sizeof form0))
            return failOutput(fb);
        return sendValue(fb, ECL_COLOR, form0[slot]);
    }
    if (plane < 0 || plane >= static_cast<int32_t>(sizeof form1 / sizeof form1[0]))
        return failOutput(fb);
    return sendValue(fb, ECL_COLOR2, form1[plane]);
}

int32_t SendHPosCommand(UNI_FB_GLOBAL* fb, int32_t x)
{
    return fb->command.fourByteHPos ? SendHPos2Command(fb, x) : SendHPos1Command(fb, x);
}

int32_t SendHPos1Command(UNI_FB_GLOBAL* fb, int32_t x)
{
    const int64_t offset = fb->init.leftOffset;
    if (offset == 0 && x == 0)
        return 1;
    const bool fine = fb->init.hResolution == 1440;
    const int64_t value = fine ? x + 2 * offset : x + offset;
    const uint32_t code = fine ? ECL_HPOS_REL_1440 : ECL_HPOS_REL;
    return sendInChunks(value, kMaxShortMove,
        [&](int64_t part) { return sendValue(fb, code, static_cast<uint16_t>(part)); });
}

int32_t SendHPos2Command(UNI_FB_GLOBAL* fb, int32_t x)
{
    const int64_t offset = fb->init.leftOffset;
    if (offset == 0 && x == 0)
        return 1;
    int64_t value = x + offset;
    if (fb->init.hResolution == 1440 && !fb->command.positionsInDots && fb->init.vResolution > 0)
        value = (1440 / fb->init.vResolution) * offset + x;
    // A position the command cannot carry fails the pass like a refused command, so that the
    // write or flush that ends here has a reason.
    if (value > kMaxLongMove)
        return failOutput(fb);
    return sendWord(fb, ECL_HPOS_ABS_32, static_cast<uint32_t>(value));
}

int32_t SendDotControlCommand(UNI_FB_GLOBAL* fb, int32_t x)
{
    int32_t value = x;
    if (fb->init.hResolution != 1440 && fb->init.vResolution > 0)
        value = x * (1440 / fb->init.vResolution);
    return sendBytes(fb, ECL_DOT_SIZE, static_cast<uint8_t>(value), fb->init.dotSize);
}

int32_t SendVPosCommand(UNI_FB_GLOBAL* fb, int32_t move)
{
    return fb->command.fourByteVPos ? SendVPos2Command(fb, move) : SendVPos1Command(fb, move);
}

int32_t SendVPos1Command(UNI_FB_GLOBAL* fb, int32_t move)
{
    const int64_t amount = static_cast<uint16_t>(move);
    if (amount > 0 && !sendInChunks(amount, kMaxShortMove,
            [&](int64_t part) { return sendValue(fb, ECL_VPOS_REL, static_cast<uint16_t>(part)); }))
        return 0;
    fb->verticalPosition += move;
    return 1;
}

int32_t SendVPos2Command(UNI_FB_GLOBAL* fb, int32_t move)
{
    if (move < 0)
        return failOutput(fb);
    if (move > 0 && !sendInChunks(move, kMaxLongMove,
            [&](int64_t part) { return sendWord(fb, ECL_VPOS_REL_32, static_cast<uint32_t>(part)); }))
        return 0;
    fb->verticalPosition += move;
    return 1;
}

int32_t SendRasterCommandHead(UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t density, int32_t rows,
    int32_t plane)
{
    if (fb->command.twoHead)
        return SendRasterCommand2Head(fb, head, rows, plane);
    return SendRasterCommand1Head(fb, head->dataBytes, density, rows, head->compression);
}

int32_t SendRasterCommand1Head(UNI_FB_GLOBAL* fb, uint32_t bytes, int32_t density, int32_t rows,
    uint32_t compression)
{
    // More rows than the header can count: the pass cannot go out, as with too many columns.
    if (rows < 0 || rows > 255)
        return failOutput(fb);
    const int32_t interleave = interleaveOf(currentPassData(fb));
    const uint64_t columns = static_cast<uint64_t>(bytes) * 8 / interleave;
    if (columns >= 65536 || fb->init.hResolution == 0)
        return failOutput(fb);
    TAG_ECL_REC record{};
    record.u.p[0] = static_cast<uint8_t>(compression);
    record.u.p[1] = static_cast<uint8_t>(density);
    record.u.p[2] = static_cast<uint8_t>(interleave * 3600 / fb->init.hResolution);
    record.u.p[3] = static_cast<uint8_t>(rows);
    record.x = static_cast<uint16_t>(columns);
    return send(fb, ECL_RASTER, record, 1);
}

int32_t SendRasterCommand2Head(UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t rows, int32_t plane)
{
    static const uint8_t variant0[] = {0x00, 0x02, 0x01, 0x04, 0x12, 0x11, 0x24};
    static const uint8_t variant1[] = {0x00, 0x02, 0x01, 0x04, 0x12, 0x11, 0x10, 0x30};
    static const uint8_t variant2[] = {0x00, 0x02, 0x01, 0x04, 0x12, 0x11};
    static const uint8_t variant7[] = {0x00, 0x02, 0x01, 0x04, 0x40};
    static const uint8_t variant8[] = {0x00, 0x02, 0x01, 0x04, 0x12, 0x11, 0x0A, 0x10, 0x3F, 0x0D,
        0x42, 0x41, 0x44, 0x40, 0x52, 0x51, 0x4A, 0x50, 0x7F, 0x4D};
    static const uint8_t variant9[] = {0x00, 0x02, 0x01, 0x04, 0x3F, 0x42, 0x41, 0x44, 0x40, 0x7F};
    static const uint8_t variant10[] = {0x00, 0x02, 0x01, 0x04, 0x12, 0x11, 0x10, 0x3F, 0x42, 0x41,
        0x44, 0x40, 0x52, 0x51, 0x50, 0x7F, 0x82, 0x81, 0x84, 0x80, 0x92, 0x91, 0x90, 0xBF};
    struct Row {
        const uint8_t* codes;
        int32_t length;
    };
    Row row{nullptr, 0};
    switch (fb->command.twoHeadVariant) {
    case 0: row = {variant0, sizeof variant0}; break;
    case 1: row = {variant1, sizeof variant1}; break;
    case 2: row = {variant2, sizeof variant2}; break;
    case 7: row = {variant7, sizeof variant7}; break;
    case 8: row = {variant8, sizeof variant8}; break;
    case 9: row = {variant9, sizeof variant9}; break;
    case 10: row = {variant10, sizeof variant10}; break;
    default: return failOutput(fb);
    }
    if (plane < 0 || plane >= row.length)
        return failOutput(fb);
    const uint32_t bytes = head->dataBytes / static_cast<uint32_t>(interleaveOf(currentPassData(fb)));
    if (bytes >= 65536 || rows <= 0 || rows > 0xFFFF || (bytes & 0xFFFF) == 0)
        return failOutput(fb);
    TAG_ECL_REC record{};
    record.u.p[0] = row.codes[plane];
    record.u.p[1] = static_cast<uint8_t>(head->compression);
    record.u.p[2] = static_cast<uint8_t>(fb->init.bitsPerPixel);
    record.x = static_cast<uint16_t>(bytes);
    record.y = static_cast<uint16_t>(rows);
    if (fb->command.compressedSize) {
        record.p8 = 0;
        record.z = head->size;
        return send(fb, ECL_RASTER_2HEAD_SIZE, record, 1);
    }
    return send(fb, ECL_RASTER_2HEAD, record, 1);
}

int32_t SendRasterCommandData(UNI_FB_GLOBAL* fb, const HEAD_REC*, uint32_t length,
    const uint8_t* row, int32_t rowNumber)
{
    if (length >= 65536)
        return failOutput(fb);
    const FB_DATA_REC& data = currentPassData(fb);
    const int64_t lastRow = static_cast<int64_t>(data.a) + data.b + data.c + data.e + data.d - 1;
    TAG_ECL_REC record{};
    record.u.data = row;
    record.x = static_cast<uint16_t>(length);
    return send(fb, ECL_DATA, record, rowNumber < lastRow ? 1 : 0);
}

int32_t SendCRCommand(UNI_FB_GLOBAL* fb)
{
    if (!fb->command.carriageReturn)
        return 1;
    return send(fb, ECL_CARRIAGE_RETURN, TAG_ECL_REC{});
}

int32_t SendACKCommand(UNI_FB_GLOBAL* fb)
{
    if (fb->init.weaveSelection != 1)
        return 1;
    return send(fb, ECL_ACK, TAG_ECL_REC{});
}

int32_t SendFBPrintModeCommand(UNI_FB_GLOBAL* fb)
{
    return sendBytes(fb, ECL_MODE, fb->init.modeCommand[0], 0);
}

int32_t SendFBPrintModeCommand2(UNI_FB_GLOBAL* fb)
{
    TAG_ECL_REC record{};
    const uint16_t count = fb->init.modeCommandLength > FB_MODE_BYTES ? FB_MODE_BYTES
                                                                      : fb->init.modeCommandLength;
    record.u.mode.count = count;
    std::memcpy(record.u.mode.bytes, fb->init.modeCommand, count);
    return send(fb, ECL_MODE_DATA, record);
}

int32_t SendExtMonoModeCommand(UNI_FB_GLOBAL* fb, int32_t a, int32_t b)
{
    return sendBytes(fb, ECL_MONO_MODE, static_cast<uint8_t>(a), static_cast<uint8_t>(b));
}

int32_t SendRaster2HeadCommand(UNI_FB_GLOBAL* fb)
{
    const int32_t density = PassDensity(fb);
    if (density < 0 || fb->init.hResolution == 0)
        return failOutput(fb);
    TAG_ECL_REC record{};
    record.u.v = 14400;
    record.u.p[2] = static_cast<uint8_t>(density);
    record.u.p[3] = static_cast<uint8_t>(
        interleaveOf(fb->passData[FB_PHASE_WEAVE]) * 14400 / fb->init.hResolution);
    return send(fb, ECL_RESOLUTION_2HEAD, record);
}

int32_t SendFormFeedCommand(UNI_FB_GLOBAL* fb)
{
    return send(fb, ECL_FORM_FEED, TAG_ECL_REC{});
}

int32_t PassDensity(const UNI_FB_GLOBAL* fb)
{
    const int32_t pitch = fb->init.nozzlePitch < 1 ? 1 : fb->init.nozzlePitch;
    const int32_t spacing = fb->init.vResolution / pitch;
    if (spacing < 1)
        return -1;
    return ((fb->command.twoHead ? 14400 : 3600) / spacing) & 0xFF;
}

}  // extern "C"
