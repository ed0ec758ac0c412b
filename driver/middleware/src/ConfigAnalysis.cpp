// Configuration analysis: init flags, colour definition, the init record, driver-dependent
// values (resource 1000), command settings (resource 1014), head colour offsets (resource 1018)
// and the record set-up that pads rows and splits the left offset.
#include "ConfigAnalysis.h"

#include "RasterBuffer.h"

#include "HostServices.h"
#include "PrintMode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Builds a driver instance from the caller's arguments and three numeric resources.
// AnalyzeFbInit() fills three local records step by step, from the init flags, the colour
// definition, the init record and the resources, and InitRecord() checks them and copies them into
// the instance at the end. The order matters: later steps read what earlier ones set, such as the
// bits per pixel, the plane count and the page-extended flag. Once the instance has its local
// area, a failed step goes through FbReleaseInstance() and yields a null pointer.
constexpr int32_t kDrvDepEntries = 13;
constexpr int32_t kCmdEntries = 13;
// Negative on purpose: AnalyzeFbInit() turns compression on for a threshold below 0.
constexpr int16_t kDefaultThreshold = -3;
// The same bits as -1 in 16 bits, which is how AnalyzeFbInit() hands the value to
// SetUpHeadColorArray().
constexpr uint16_t kNoHeadColorRow = 0xFFFF;
constexpr int32_t kResDrvDep = 1000;
constexpr int32_t kResCommand = 1014;
constexpr int32_t kResHeadColor = 1018;
// Rows of every plane of one raster must fit the raster memory ceiling.
constexpr uint64_t kMaxRasterBytes = 0x40000000u;

// Indexed by the colour definition number, so the rows must keep their places. The zero rows at 4
// to 6 hold the places of numbers that FbColorDefRow() refuses.
const FB_COLOR_DEF_ROW kColorDefs[] = {
    {1, 1, 1002, 1005},
    {1, 4, 1001, 1004},
    {1, 3, 1001, 1004},
    {1, 6, 1003, 1004},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {1, 7, 1003, 1004},
    {1, 8, 1003, 1004},
    {1, 10, 1003, 1004},
    {1, 5, 1003, 1004},
    {1, 10, 1003, 1004},
    {1, 20, 1003, 1004},
    {1, 5, 1003, 1004},
    {1, 10, 1003, 1004},
    {1, 8, 1003, 1004},
    {1, 16, 1003, 1004},
    {1, 24, 1003, 1004},
};

// The count word of a count-prefixed resource, refused when it claims more than the data holds.
bool countedValues(const FbResource& res, int32_t* count)
{
    if (!res.has(0))
        return false;
    const int32_t n = res.at(0);
    // The count word takes one place itself, so 14 words hold at most 13 values.
    if (n < 0 || n > res.count - 1)
        return false;
    *count = n;
    return true;
}

// A character that is no hex digit counts as 0 and is not reported.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// For values of 0 or more and a unit of at least 1: 98 to a unit of 4 gives 100, and 100 stays
// 100.
int64_t roundUp(int64_t value, int64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

}  // namespace

extern "C" {

// Null for a number past the table or an unsupported row. The index is unsigned, so one comparison
// covers the range.
const FB_COLOR_DEF_ROW* FbColorDefRow(uint32_t colorDef)
{
    if (colorDef >= sizeof kColorDefs / sizeof kColorDefs[0] || !kColorDefs[colorDef].supported)
        return nullptr;
    return &kColorDefs[colorDef];
}

// Converts from 1/360 inch to rasters by a whole ratio: 14 becomes 28 at 720 and 7 at 180. A
// resolution of 0 gives 0 so that nothing is divided by it.
uint16_t FbConvertMargin(int16_t value, uint16_t vResolution)
{
    if (vResolution == 0)
        return 0;
    if (vResolution < 360)
        return static_cast<uint16_t>(value / (360 / vResolution));
    return static_cast<uint16_t>(value * (vResolution / 360));
}

// Runs before the other analysis steps, because the bits per pixel, the two-header mode and the
// setting flags it writes are read by them. `compressionAllowed` may be null.
void CheckInitParam(uint32_t initFlags, INIT_REC* init, SETTING_REC* setting, uint8_t* compressionAllowed)
{
    auto bit = [initFlags](int n) -> uint8_t { return (initFlags >> n) & 1u; };
    init->flagCopy = bit(0);
    setting->mirror = bit(2);

    struct PageMode {
        int bit;
        uint16_t flags;
        uint8_t formFeed;
        uint8_t restart;
    };
    // The order is the priority: if bits 3 and 8 are both set, the entry for bit 3 wins. With none
    // of them set the three defaults below remain.
    static const PageMode modes[] = {{3, 3, 1, 0}, {8, 3, 0, 0}, {9, 0, 0, 1}, {13, 3, 0, 1}};
    setting->settingFlags = 0;
    setting->formFeedAtEnd = 1;
    setting->restartAfterFlush = 1;
    for (const PageMode& mode : modes) {
        if (bit(mode.bit)) {
            setting->settingFlags = mode.flags;
            setting->formFeedAtEnd = mode.formFeed;
            setting->restartAfterFlush = mode.restart;
            break;
        }
    }

    // Bit 5 wins over bit 4 when both are set.
    init->weaveSelection = bit(5) ? 2 : (bit(4) ? 1 : 0);
    if (compressionAllowed)
        *compressionAllowed = bit(6);
    init->bitsPerPixel = bit(7) ? 2 : 1;
    init->twoHeaderMode = bit(10);
    setting->noBuffer = bit(11);
    setting->ignorePaperKey = bit(12);
    init->flagCopy16 = bit(16);
}

// Reads one signed shift per plane, two hex digits each, after three leading characters that are
// skipped: 02 then FE gives 2 for plane 0 and -2 for plane 1. Planes without text keep 0, and a
// null text clears them all and reports that none was present.
int32_t SetUpHShiftBits(const char* text, int32_t* shifts, int32_t shiftCount, int32_t planeCount,
    uint8_t* present)
{
    std::memset(shifts, 0, sizeof(int32_t) * static_cast<size_t>(shiftCount));
    *present = 0;
    if (!text)
        return 1;
    *present = 1;
    const int32_t planes = planeCount < shiftCount ? planeCount : shiftCount;
    // The text may end early; nothing past its terminator is read.
    const size_t length = strnlen(text, 3 + 2 * static_cast<size_t>(shiftCount));
    for (int32_t plane = 0; plane < planes; ++plane) {
        const size_t at = 3 + 2 * static_cast<size_t>(plane);
        // Both digits must be there; a single one at the end is ignored and its plane stays 0.
        if (at + 1 >= length)
            break;
        int value = hexDigit(text[at]) * 16 + hexDigit(text[at + 1]);
        // Reads the byte as two's complement: FE is 254, and 254 - 256 is -2.
        if (value > 127)
            value -= 256;
        shifts[plane] = value;
    }
    return 1;
}

// Takes the page bottom, quality and shift text from the caller's record. Without a record or its
// detail, the page bottom is the page length, the quality is -1 (stored as 0xFFFF) and there are
// no shifts. The page length, plane count and bits per pixel must already be in `init`.
int32_t AnalyzeFBInitRec(const FB_INIT_REC* record, INIT_REC* init, SETTING_REC* setting)
{
    uint32_t kind = 0;
    int32_t pageBottom = init->pageLength;
    int16_t quality = -1;
    const char* shiftText = nullptr;
    if (record && record->detail) {
        kind = record->kind;
        if (kind > 1)
            return 0;
        pageBottom = record->detail->pageBottom;
        quality = record->detail->qualityIndex;
        if (kind == 1)
            shiftText = record->detail->shiftText;
    }
    // A page may be extended but not shortened. Equal lengths make a normal page.
    if (pageBottom < init->pageLength)
        return 0;
    init->pageBottom = pageBottom;
    init->qualityIndex = static_cast<uint16_t>(quality);
    setting->pageExtended = init->pageLength < pageBottom ? 1 : 0;
    SetUpHShiftBits(shiftText, init->planeShift, FB_MAX_PLANES, init->planeCount, &setting->shiftTextPresent);
    // From pixels to bits: a shift of 3 at two bits per pixel becomes 6. InitRecord() compares the
    // result with baseShift, which is scaled the same way.
    for (int32_t plane = 0; plane < init->planeCount && plane < FB_MAX_PLANES; ++plane)
        init->planeShift[plane] *= static_cast<int32_t>(init->bitsPerPixel);
    // An extended page is accepted only when the page mode chosen from the init flags left the
    // setting flags at 0.
    if (setting->settingFlags != 0 && setting->pageExtended)
        return 0;
    init->initRecKind = kind;
    init->pageExtensionStep = pageBottom;
    return 1;
}

// Handles the value at *entry and moves the index on, by 2 for entry 2, which also takes in entry
// 3. A missing value gets its default here, so a short resource is valid. Entries must be run in
// ascending order because some of them replace what earlier ones set.
void AnalyzeDrvDepRes(const FbResource* values, INIT_REC* init, SETTING_REC* setting, int32_t* entry)
{
    const int32_t i = *entry;
    const bool present = values && values->has(i);
    const int16_t value = present ? values->at(i) : 0;
    const uint16_t v = init->vResolution;
    *entry = i + 1;
    switch (i) {
    case 0:
        // Only the low byte counts, read as signed: 0xFD is -3.
        setting->packBitsThreshold = static_cast<int8_t>(present ? (value & 0xFF) : kDefaultThreshold);
        break;
    case 1:
        init->topMargin = present ? FbConvertMargin(value, v) : 0;
        break;
    case 2: {
        // A normal and an extended page each have their own bottom margin.
        const bool extendedPresent = values && values->has(3);
        // An extended page takes its margin from entry 3 alone; if that is missing the margin is 0
        // and not the value of entry 2.
        const int16_t chosen = setting->pageExtended ? (extendedPresent ? values->at(3) : 0) : value;
        init->bottomMargin = (setting->pageExtended ? extendedPresent : present) ? FbConvertMargin(chosen, v) : 0;
        *entry = i + 2;
        break;
    }
    case 4:
        init->value4 = present ? static_cast<uint16_t>(value) : 1;
        break;
    case 5:
        // Replaces the top margin of entry 1 in two-header mode; otherwise that one stands.
        if (present && init->twoHeaderMode)
            init->topMargin = FbConvertMargin(value, v);
        break;
    case 6:
        init->firstPrintableOffset = present && init->twoHeaderMode ? FbConvertMargin(value, v) : 0;
        break;
    case 7:
        init->modeTableLayout = present ? static_cast<uint16_t>(value) : 0;
        break;
    case 8:
        init->headColorRow = present ? static_cast<uint16_t>(value) : kNoHeadColorRow;
        break;
    case 9:
        // Can change flags that are already set but does not switch them on when they are 0.
        if (present && setting->settingFlags != 0)
            setting->settingFlags = static_cast<uint16_t>(value);
        break;
    case 10:
        // Goes through 16 unsigned bits first, so a stored -1 becomes 65535 and is not
        // sign-extended to 32 bits.
        init->alignmentUnit = present ? static_cast<uint32_t>(static_cast<uint16_t>(value)) : 0;
        break;
    case 11:
        // Defaults to the dot resolution, which makes the ratio in InitRecord() 1.
        init->value11 = present ? static_cast<uint16_t>(value) : init->hResolution;
        break;
    case 12:
        // Stays 0 without a shift text; otherwise it is scaled to bits, like the plane shifts it
        // limits.
        init->baseShift = present && setting->shiftTextPresent
            ? value * static_cast<int32_t>(init->bitsPerPixel) : 0;
        break;
    default:
        break;
    }
}

// Needs the flags and the init record to be analysed first, as the entries depend on the
// two-header mode, the page extension and the shift text.
int32_t GetDrvDepRes(const FB_LOCAL_AREA* local, INIT_REC* init, SETTING_REC* setting)
{
    FbResourceCopy copy(kResDrvDep, local);
    int32_t count = 0;
    if (!copy.present() || !countedValues(copy.view(), &count))
        return 0;
    // Steps past the count word, so index 0 is the first value. Values beyond entry 12 are not
    // looked at.
    FbResource values{copy.view().values + 1, count};
    int32_t entry = 0;
    // The callee advances `entry`; entries 2 and 3 share a call, so 13 entries take 12 rounds.
    while (entry < kDrvDepEntries)
        AnalyzeDrvDepRes(&values, init, setting, &entry);
    return 1;
}

// Stores one command setting; most entries are reduced to 0 or 1. Returns 0 for an entry number it
// does not know.
int32_t AnalyzeFBCmd(CMD_SETTING_REC* command, SETTING_REC* setting, int32_t entry, int16_t value)
{
    const uint8_t flag = value != 0 ? 1 : 0;
    switch (entry) {
    // Only the value 12 selects form 1; other non-zero values give 0.
    case 0: command->colorCommandForm = value == 12 ? 1 : 0; break;
    case 1: command->carriageReturn = flag; break;
    // One value drives two records in opposite ways: positioning by dot size switches the split of
    // the left offset off, and 0 switches it on.
    case 2:
        command->positionByDotSize = flag;
        setting->leftSplit = value == 0 ? 1 : 0;
        break;
    case 3: command->twoHead = flag; break;
    case 4: command->fourByteHPos = flag; break;
    case 5: command->fourByteVPos = flag; break;
    case 6: command->positionsInDots = flag; break;
    case 7: command->ackMode = static_cast<uint16_t>(value); break;
    case 8: command->perPageModeForm = static_cast<uint16_t>(value); break;
    case 9: command->dotSizePerPage = flag; break;
    case 10: command->direction = flag; break;
    case 11: command->twoHeadVariant = static_cast<uint32_t>(value); break;
    case 12: command->compressedSize = flag; break;
    default: return 0;
    }
    return 1;
}

// A short resource is filled up with zeros, but one with more than 13 values is refused, unlike
// resource 1000, where the extra ones are ignored.
int32_t GetCmdRes(const FB_LOCAL_AREA* local, CMD_SETTING_REC* command, SETTING_REC* setting)
{
    FbResourceCopy copy(kResCommand, local);
    int32_t count = 0;
    if (!copy.present() || !countedValues(copy.view(), &count) || count > kCmdEntries)
        return 0;
    for (int32_t entry = 0; entry < kCmdEntries; ++entry) {
        const int16_t value = entry < count ? copy.view().at(1 + entry) : 0;
        if (!AnalyzeFBCmd(command, setting, entry, value))
            return 0;
    }
    command->rasterWidthLimit = 0;
    return 1;
}

// Fills `order` with plane numbers, largest offset first: offsets 0, 20, 10, 20 give 1, 3, 2, 0.
// `count` may not exceed FB_MAX_PLANES; entries from `count` on keep their own number.
void SetUpDescendingOrder(const int32_t* offsets, uint32_t* order, int32_t count)
{
    for (int32_t i = 0; i < FB_MAX_PLANES; ++i)
        order[i] = static_cast<uint32_t>(i);
    // Bubble from the end, swapping only on a strictly smaller earlier offset, so that equal
    // offsets keep the lower plane first.
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = count - 1; j > i; --j) {
            if (offsets[order[j - 1]] < offsets[order[j]]) {
                const uint32_t swap = order[j - 1];
                order[j - 1] = order[j];
                order[j] = swap;
            }
        }
    }
}

// Sets each plane's head offset in rasters and the order of the planes by offset. Row -1 means no
// offsets: they are all 0 and the order stays 0, 1, 2 and so on.
int32_t SetUpHeadColorArray(const FB_LOCAL_AREA* local, INIT_REC* init, int32_t row)
{
    const int32_t planes = init->planeCount < FB_MAX_PLANES ? init->planeCount : FB_MAX_PLANES;
    std::memset(init->planeOffset, 0, sizeof init->planeOffset);
    if (row != -1 && row != kNoHeadColorRow) {
        FbResourceCopy copy(kResHeadColor, local);
        if (!copy.present())
            return 0;
        const FbResource& res = copy.view();
        const int32_t width = res.at(0);
        if (!res.has(0) || width < 2 + planes || row < 0)
            return 0;
        // The word at index 0 is the row width and the rows follow it: row 2 of width 8 starts at
        // 17. 64-bit arithmetic keeps the product from overflowing before the range check.
        const int64_t start = 1 + static_cast<int64_t>(row) * width;
        if (!res.hasRange(start, width))
            return 0;
        // The row's first word is its unit and the plane offsets start at its third. With unit 720
        // and 360 rasters per inch, an offset of 24 becomes 12. A unit below 1 is refused before
        // it is used as a divisor.
        const int32_t unit = res.at(start);
        if (unit < 1)
            return 0;
        // Offsets are in 1/unit inch; the same conversion to rasters holds whichever is finer.
        for (int32_t plane = 0; plane < planes; ++plane)
            init->planeOffset[plane] = static_cast<int32_t>(
                static_cast<int64_t>(init->vResolution) * res.at(start + 2 + plane) / unit);
    }
    SetUpDescendingOrder(init->planeOffset, init->planeOrder, planes);
    return 1;
}

// Splits the left offset into a position the head can be sent to and a remaining shift, in bits,
// for the row data. Unless positions are in dots, the offset arrives in vertical resolution units
// and is converted with whole ratios. Example with 720 x 360, one bit, interleave 2 and offset
// 100: 200 dots, position 192, rest 8, which is 4 back in input units, so leftShift is 4.
int32_t FbSetupLeftOffset(uint32_t leftOffset, INIT_REC* init, int32_t interleave,
    uint8_t positionsInDots, uint8_t leftSplit)
{
    int64_t r = init->hResolution;
    // Caps the positioning resolution at 720 when positions are not in dots.
    if (!positionsInDots && r > 720)
        r = 720;
    const int64_t b = init->bitsPerPixel;
    const int64_t v = init->vResolution;
    if (b < 1 || r < 1 || v < 1 || interleave < 1)
        return 0;
    const int64_t o = leftOffset;
    int64_t dots;
    if (positionsInDots)
        dots = o;
    else if (r < v)
        dots = o / (v / r);
    else
        dots = (r / v) * o;

    // Without the split the position is 0 and the whole offset goes into the shift.
    int64_t position = 0;
    int64_t shift = dots;
    if (leftSplit) {
        // The position is cut down to a whole multiple of this, so the rest is always smaller than
        // one unit.
        const int64_t unit = b * 8 * interleave;
        position = dots / unit * unit;
        const int64_t rest = dots - position;
        shift = 0;
        if (rest != 0) {
            if (positionsInDots)
                shift = rest;
            else if (r < v)
                shift = rest * (v / r);
            else
                shift = rest / (r / v);
        }
    }
    // Both results are checked while still 64 bits wide, before they are narrowed.
    if (position > UINT32_MAX || shift * b > INT32_MAX)
        return 0;
    init->leftOffset = static_cast<uint32_t>(position);
    init->leftShift = static_cast<uint32_t>(shift * b);
    return 1;
}

// Works on copies of the three records and writes to the instance only after the last check, so a
// refusal leaves the instance as it was. The pass data must already be filled in, because the
// interleave is read from it.
int32_t InitRecord(UNI_FB_GLOBAL* fb, const INIT_REC* given, const SETTING_REC* setting,
    const CMD_SETTING_REC* command, FB_LOCAL_AREA* local)
{
    INIT_REC init = *given;
    SETTING_REC set = *setting;
    CMD_SETTING_REC cmd = *command;
    const int32_t interleave = fb->passData[FB_PHASE_WEAVE].interleave;
    if (interleave < 1)
        return 0;
    if (!FbSetupLeftOffset(init.leftOffset, &init, interleave, cmd.positionsInDots, set.leftSplit))
        return 0;

    const int64_t b = init.bitsPerPixel;
    // Room before the data: at least b x b x interleave bytes, or more if the left shift needs it.
    // With two bits and interleave 2 that is 8 bytes, which also covers a shift of 20 bits (3
    // bytes).
    const int64_t headRoom = std::max<int64_t>(b * b * interleave, (init.leftShift + 7) / 8);
    int64_t needed = headRoom + init.rowLength;
    int64_t extra = 0;
    // A plane shift may not go beyond baseShift in either direction, since the extra room below is
    // computed from baseShift alone.
    if (set.shiftTextPresent) {
        for (int32_t plane = 0; plane < init.planeCount; ++plane)
            if (std::abs(init.planeShift[plane]) > init.baseShift)
                return 0;
        // A finer shift resolution than the dot resolution never gives fewer extra bytes.
        int64_t ratio = init.hResolution ? init.value11 / init.hResolution : 1;
        if (ratio < 1)
            ratio = 1;
        // Whole bytes for baseShift, divided by the ratio and doubled: 16 bits give 2 bytes, so 4
        // extra at ratio 1 and 2 at ratio 2.
        extra = ((init.baseShift + 7) / 8) / ratio * 2;
        needed += extra;
    }

    // Continuing with a 90-byte row and 8 bytes of head room, 98 is rounded up to a multiple of 4,
    // so the row is 100 bytes long and has grown by 10.
    const int64_t rowLength = roundUp(needed, 2 * interleave);
    const int64_t planes = init.planeCount;
    // Checked before the lengths are narrowed to 32 bits below.
    if (static_cast<uint64_t>(planes * rowLength) > kMaxRasterBytes)
        return 0;
    init.alignmentUnit = static_cast<uint32_t>(2 * interleave);
    init.rowGrowth = static_cast<uint32_t>(rowLength - init.rowLength);
    // What is left of the growth after the shift's whole bytes, the extra room and one more byte
    // for a partial shift: growth 10 and a shift of 20 bits leave 10 - 2 - 1 = 7.
    int64_t padding = init.rowGrowth - init.leftShift / 8 - extra;
    if (init.leftShift % 8 != 0)
        padding -= 1;
    init.leftPadding = static_cast<uint32_t>(padding < 0 ? 0 : padding);
    init.rowLength = static_cast<uint32_t>(rowLength);

    init.blankBelowBound = 0;
    // Fills the planes of one raster up to a multiple of 256 bytes: 4 planes of 100 bytes need 112
    // more.
    init.rowPadding = static_cast<uint32_t>(roundUp(planes * rowLength, 256) - planes * rowLength);
    cmd.rasterWidthLimit = 0;

    // Selects every other pixel: alternate single bits at one bit per pixel, alternate pairs at
    // two. The complement selects the pixels in between.
    fb->mask = init.bitsPerPixel == 1 ? 0xAAAA : 0xCCCC;
    fb->maskComplement = static_cast<uint16_t>(~fb->mask);
    // Two-header mode takes precedence over an extended page here.
    set.lastPhase = init.twoHeaderMode ? FB_PHASE_FINAL_WEAVE
                                       : (set.pageExtended ? FB_PHASE_EXT_WEAVE : FB_PHASE_FOOTER);

    fb->init = init;
    fb->setting = set;
    fb->command = cmd;
    fb->local = local;
    return 1;
}

// Returns a new instance that the caller gives back with FbReleaseInstance(), or null when an
// allocation, a check or a resource fails.
UNI_FB_GLOBAL* AnalyzeFbInit(const FB_INIT_ARGS* args)
{
    auto* fb = static_cast<UNI_FB_GLOBAL*>(MyMemAlloc(sizeof(UNI_FB_GLOBAL), 7));
    if (!fb)
        return nullptr;
    FB_LOCAL_AREA* local = FB_AllocateLocalArea(args->host);
    // The instance has no local area yet, so it is freed directly and not through
    // FbReleaseInstance().
    if (!local) {
        FB_MemFree(fb);
        return nullptr;
    }
    fb->local = local;
    auto fail = [fb]() -> UNI_FB_GLOBAL* {
        FbReleaseInstance(fb);
        return nullptr;
    };
    // Every later step divides by the resolutions.
    if (args->hResolution == 0 || args->vResolution == 0)
        return fail();

    INIT_REC init{};
    SETTING_REC setting{};
    CMD_SETTING_REC command{};
    init.colorDef = args->colorDef;
    init.paperType = args->paperType;
    init.hResolution = args->hResolution;
    init.vResolution = args->vResolution;
    init.leftOffset = args->leftOffset;
    init.rowLength = args->bytesPerRaster;
    init.pageLength = args->pageLength;
    // Defaults go in before the analysis starts, because several steps write a field only when
    // their input supplies it.
    init.headColorRow = kNoHeadColorRow;
    init.value4 = 1;
    init.value11 = args->hResolution;
    setting.extMonoMode = -1;
    setting.packBitsThreshold = kDefaultThreshold;
    uint8_t forceThreshold = 0;
    CheckInitParam(args->initFlags, &init, &setting, &forceThreshold);

    const FB_COLOR_DEF_ROW* colorRow = FbColorDefRow(args->colorDef);
    if (!colorRow)
        return fail();
    // Must be known before the init record is analysed, which reads one shift per plane.
    init.planeCount = colorRow->planes;

    if (!AnalyzeFBInitRec(args->initRec, &init, &setting))
        return fail();
    if (!GetDrvDepRes(local, &init, &setting))
        return fail();
    // The init flag overrides the resource: the threshold goes back to -3 and compression is on.
    // Otherwise the sign of the resource's threshold decides.
    if (forceThreshold) {
        setting.packBitsThreshold = kDefaultThreshold;
        setting.compression = 1;
    } else {
        setting.compression = setting.packBitsThreshold < 0 ? 1 : 0;
    }
    if (!GetCmdRes(local, &command, &setting))
        return fail();
    // Has to come before InitRecord(), which reads the interleave from the instance's pass data.
    if (!SetPrintModeParam(fb, local, &init, &setting))
        return fail();
    // The cast turns 0xFFFF into -1, the mark for no row. Other values above 32767 become negative
    // and are refused there.
    if (!SetUpHeadColorArray(local, &init, static_cast<int16_t>(init.headColorRow)))
        return fail();
    if (!InitRecord(fb, &init, &setting, &command, local))
        return fail();
    return fb;
}

// Frees the instance and what it owns; null is accepted. Owned blocks go before the structures
// that point to them, and the instance itself goes last.
void FbReleaseInstance(UNI_FB_GLOBAL* fb)
{
    if (!fb)
        return;
    auto releasePatterns = [](FBTPROC_REC* phases) {
        for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
            FB_MemFree(phases[k].feed.entries);
            FB_MemFree(phases[k].mask.entries);
            phases[k].feed.entries = nullptr;
            phases[k].mask.entries = nullptr;
        }
    };
    // Restart copies may share their pattern entries with the live records.
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        // Clears the copy's pointer when both name the same block, so that the two passes below do
        // not free it twice.
        if (fb->restartPhases[k].feed.entries == fb->phases[k].feed.entries)
            fb->restartPhases[k].feed.entries = nullptr;
        if (fb->restartPhases[k].mask.entries == fb->phases[k].mask.entries)
            fb->restartPhases[k].mask.entries = nullptr;
    }
    releasePatterns(fb->phases);
    releasePatterns(fb->restartPhases);
    // Each mask set lies in one block whose start is the set's first table.
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k)
        for (int32_t set = 0; set < 3; ++set)
            FB_MemFree(fb->passData[k].mask[set][0][0]);
    // The nozzle table hangs on the head record, so it is freed while that record can still be
    // read.
    if (fb->head)
        FB_MemFree(fb->head->nozzles);
    FB_MemFree(fb->head);
    FbFreeRasterBuffers(fb);
    FB_MemFree(fb->workRow);
    FB_MemFree(fb->compressionRow);
    FB_MemFree(fb->blankRow);
    FB_DeleteLocalArea(fb->local);
    FB_MemFree(fb);
}

}  // extern "C"
