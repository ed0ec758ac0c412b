// Print-mode selection and the pass parameters of the phases (resources 1001 to 1007, 1010,
// 1013, 1015 to 1017). Every table read is bounded by its resource: a row or entry that would
// lie past the end fails the selection.
#include "PrintMode.h"

#include "ConfigAnalysis.h"
#include "HostServices.h"

#include <cstring>

namespace {

// Turns a configuration into the pass parameters of every phase. SetPrintModeParam resets the
// phases, has one of two key tables yield a mode number and a second number for the extended
// weave, maps numbers from 1000 up through the quality tables, and then loads the matching row or
// block. The key search also writes the weave selection, nozzle pitch, mode command and dot size
// into the caller's records, and the loaders read the pitch back, so the steps must keep this
// order. A return of 0 can leave those records partly changed.
constexpr int32_t kLayout0Width = 13;
constexpr int32_t kLayout1Width = 10;
// Columns 0 to 15 are read from every mode row; what a wider row holds after them goes to
// SetAppendedResourceValues.
constexpr int32_t kModeRowMinWidth = 16;
constexpr int32_t kExtRowMinWidth = 8;
// Column 10 is the highest one read from a line, hence eleven values.
constexpr int32_t kRequiredLineMinWidth = 11;
// Entry value 11 is the last one read for a phase, so a narrower entry cannot be loaded.
constexpr int32_t kSixPhaseEntryValues = 12;
// Feed kinds share one field with the negative values that setFeed copies from a row; -9, for
// example, reaches the header that way.
constexpr int32_t kFeedTableKind = -5;
constexpr int32_t kFeedOfWeaveKind = -4;
constexpr int32_t kNoHeaderFeedKind = -9;
constexpr int32_t kHeaderRule = 100;
constexpr int32_t kLastMappedIndex = 1999;
constexpr int32_t kFirstQualityIndex = 1000;
constexpr int32_t kCancelExtensionToWeaveFeed = -1002;
constexpr int32_t kCancelExtension = -1001;

enum {
    kResKeyTable4 = 1001,
    kResRequiredModes = 1006,
    kResCommandSets = 1007,
    kResModeRows = 1010,
    kResExtRows = 1013,
    kResQualityIndex = 1015,
    kResQualitySecond = 1016,
    kResSixPhase = 1017
};

// Row `row` of a table whose value 0 is its row count and whose rows have `width` values.
const int16_t* countedRow(const FbResource& res, int32_t width, int32_t row)
{
    if (!res.has(0) || row < 0 || row >= res.at(0))
        return nullptr;
    // The count occupies value 0, so with 13 values to a row, row 2 starts at 1 + 2 * 13 = 27. The
    // product is formed in 64 bits so that a large row number fails the range test instead of
    // overflowing.
    const int64_t start = 1 + static_cast<int64_t>(row) * width;
    return res.hasRange(start, width) ? res.values + start : nullptr;
}

// Row `row` of a table whose value 0 is its row width.
const int16_t* widthRow(const FbResource& res, int32_t minWidth, int32_t row, int32_t* width)
{
    if (!res.has(0) || row < 0)
        return nullptr;
    // The width comes from the data, so it must cover every column the caller reads before a
    // pointer is handed out. Callers that look past that minimum ask for the width as well.
    const int32_t w = res.at(0);
    if (w < minWidth)
        return nullptr;
    const int64_t start = 1 + static_cast<int64_t>(row) * w;
    if (!res.hasRange(start, w))
        return nullptr;
    if (width)
        *width = w;
    return res.values + start;
}

// A key of -1 matches any paper, and ignorePaperKey makes every key match.
bool paperMatches(int16_t key, const INIT_REC* init, const SETTING_REC* setting)
{
    return key == -1 || setting->ignorePaperKey || static_cast<int64_t>(key) == init->paperType;
}

// A key of 0 or below matches any depth.
bool bitsMatch(int16_t key, const INIT_REC* init)
{
    return key <= 0 || static_cast<uint32_t>(key) == init->bitsPerPixel;
}

// A value of 0 or more is a feed table number. A negative one is itself the kind and leaves no
// table: -9 gives number -1 and kind -9, which SetPrintModeParam tests for on the header.
void setFeed(FBTPROC_REC& phase, int16_t value)
{
    if (value >= 0) {
        phase.feed.number = value;
        phase.feedKind = kFeedTableKind;
    } else {
        phase.feed.number = -1;
        phase.feedKind = value;
    }
}

// Unlike setFeed, this gives -1 a kind of its own and does not turn other values into kinds.
void setWeaveFeed(FBTPROC_REC& phase, int16_t table)
{
    phase.feed.number = table;
    phase.feedKind = table == -1 ? kFeedOfWeaveKind : kFeedTableKind;
}

// A given count wins unless it is -1. Otherwise the count is worked out in whole numbers: a = 4
// and b = 8 give 3, while a = 4 and b = 3 give 1. The zero test also guards the division.
int32_t passesPerRaster(int32_t given, int32_t a, int32_t b)
{
    if (given != -1)
        return given;
    return a != 0 && a <= b ? b / a + 1 : 1;
}

// Horizontal interleave: D, except that plain paper in the older modes never interleaves a
// two-pass mode; an override replaces it.
int32_t interleaveFor(int32_t index, const INIT_REC* init, int32_t d, int32_t override)
{
    // Callers pass the resulting passes per raster as d, not column 3 of the row. With index 50,
    // paper 1 and d = 2 the result is 1, unless the override is something other than -1.
    int32_t p = d;
    if (index <= 107 && init->paperType == 1 && d == 2)
        p = 1;
    if (override != -1)
        p = override;
    return p;
}

// Puts in the "not given" marks that later steps test for. Fields not set here keep their old
// values until a loader writes them.
void clearPhases(UNI_FB_GLOBAL* fb)
{
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        FBTPROC_REC& phase = fb->phases[k];
        phase.phase = k;
        phase.feed.number = -1;
        phase.mask.number = -1;
        FB_DATA_REC& data = fb->passData[k];
        data.passesGiven = -1;
        data.interleaveOverride = -1;
        data.passesPerRaster = 1;
        data.interleave = 1;
        data.printModeIndex = -1;
    }
}

bool setModeCommand(INIT_REC* init, const int16_t* row, int32_t width)
{
    // Clearing the whole array first leaves zeros after a command that is shorter than the
    // previous one.
    std::memset(init->modeCommand, 0, sizeof init->modeCommand);
    const int32_t length = row[0];
    if (length < 0)
        return false;
    if (length > FB_MODE_BYTES) {
        // Too long for the record: the length is kept at its capacity, the bytes stay zero.
        init->modeCommandLength = FB_MODE_BYTES;
        return true;
    }
    // The length itself takes one place in the row, so a row of 5 values can carry at most 4
    // command bytes.
    if (length > width - 1)
        return false;
    init->modeCommandLength = static_cast<uint16_t>(length);
    for (int32_t i = 0; i < length; ++i)
        init->modeCommand[i] = static_cast<uint8_t>(row[1 + i] & 0xFF);
    return true;
}

}  // namespace

extern "C" {

// Keys -4 and -8 test the header mode alone, 0 and 1 the flag alone, and the rest both at once as
// mode base plus flag. Key 9 therefore needs the two-header mode (base 8) and flag 1; with base 4
// it would ask for a flag of 5.
int32_t FbPageKeyMatches(int32_t key, uint8_t twoHeaderMode, uint16_t flagCopy)
{
    const int32_t m = twoHeaderMode ? 8 : 4;
    const int32_t f = flagCopy;
    switch (key) {
    case -1: return 1;
    case -4:
    case -8: return key == -m;
    case 0:
    case 1: return key == f;
    case 4:
    case 5:
    case 8:
    case 9: return key - m == f;
    default: return 0;
    }
}

// The first row that matches in every column wins, so the order of rows in the table matters. The
// records are changed once a match is found and its pitch is valid.
int32_t GetPrtIndex_RES_Layout_00(const FB_LOCAL_AREA* local, int32_t* index, int32_t* second,
    INIT_REC* init, SETTING_REC* setting)
{
    const FB_COLOR_DEF_ROW* colorRow = FbColorDefRow(init->colorDef);
    if (!colorRow)
        return 0;
    FbResourceCopy copy(colorRow->layout0Table, local);
    if (!copy.present())
        return 0;
    const FbResource& res = copy.view();
    const int32_t rows = res.at(0);
    for (int32_t r = 0; r < rows; ++r) {
        const int16_t* row = countedRow(res, kLayout0Width, r);
        // A row count that promises more rows than the resource holds ends the search as a
        // failure, not as "no match so far".
        if (!row)
            return 0;
        const int16_t flagsKey = row[11];
        // Column 11 asks whether any setting flag is set, not for a particular value: 0 wants
        // none, -1 accepts both, anything else wants at least one.
        const bool flagsMatch = flagsKey == -1 || (flagsKey == 0 ? setting->settingFlags == 0 : setting->settingFlags != 0);
        if (!paperMatches(row[0], init, setting) || row[1] != init->hResolution || row[2] != init->vResolution
            || static_cast<int64_t>(row[3]) != init->weaveSelection
            || !FbPageKeyMatches(row[4], init->twoHeaderMode, init->flagCopy) || !bitsMatch(row[7], init)
            || !flagsMatch)
            continue;
        if (row[5] != 0) {
            // The pitch is a whole-number quotient, for example 720 / 180 = 4. Both tests are
            // needed: the first prevents a division by zero, the second a pitch of 0, which the
            // raster buffers could not divide into groups.
            if (row[8] < 1 || init->vResolution / row[8] < 1)
                return 0;
            // This overwrites the value that column 3 was compared with, so searching again with
            // the same record looks for keys of 1.
            init->weaveSelection = 1;
            init->nozzlePitch = init->vResolution / row[8];
        } else {
            init->nozzlePitch = 1;
        }
        *index = row[5];
        *second = row[9];
        std::memset(init->modeCommand, 0, sizeof init->modeCommand);
        init->modeCommandLength = 1;
        init->modeCommand[0] = static_cast<uint8_t>(row[10] & 0xFF);
        init->dotSize = static_cast<uint8_t>(row[6] & 0xFF);
        setting->extMonoMode = row[12];
        return 1;
    }
    return 0;
}

int32_t ComparePrtKey_01(const int16_t* row, const INIT_REC* init, const SETTING_REC* setting)
{
    return paperMatches(row[0], init, setting) && row[1] == init->hResolution && row[2] == init->vResolution
        && static_cast<int64_t>(row[3]) == init->weaveSelection
        && FbPageKeyMatches(row[4], init->twoHeaderMode, init->flagCopy) && bitsMatch(row[5], init)
        && (row[6] == -1 || row[6] == init->flagCopy16);
}

// Works in two stages: the key row gives a line number in column 9, and that line holds the mode
// numbers, the pitch divisor and the rows of the command and dot size.
int32_t GetPrtIndex_RES_Layout_01(const FB_LOCAL_AREA* local, int32_t* index, int32_t* second,
    INIT_REC* init, SETTING_REC* setting)
{
    const FB_COLOR_DEF_ROW* colorRow = FbColorDefRow(init->colorDef);
    if (!colorRow)
        return 0;
    FbResourceCopy keys(colorRow->layout1Table, local);
    if (!keys.present())
        return 0;
    // Points into the values of keys, which must stay in scope until column 9 has been read.
    const int16_t* match = nullptr;
    const int32_t rows = keys.view().at(0);
    for (int32_t r = 0; r < rows && !match; ++r) {
        const int16_t* row = countedRow(keys.view(), kLayout1Width, r);
        if (!row)
            return 0;
        if (ComparePrtKey_01(row, init, setting))
            match = row;
    }
    if (!match)
        return 0;

    FbResourceCopy lines(kResRequiredModes, local);
    if (!lines.present())
        return 0;
    const int16_t* line = widthRow(lines.view(), kRequiredLineMinWidth, match[9], nullptr);
    if (!line)
        return 0;
    if (line[0] != 0) {
        if (line[4] < 1 || init->vResolution / line[4] < 1)
            return 0;
        init->weaveSelection = 1;
        init->nozzlePitch = init->vResolution / line[4];
    } else {
        init->nozzlePitch = 1;
    }
    // Set flags take precedence over the two-header mode: column 1 is used even when both apply.
    if (setting->settingFlags != 0)
        *index = line[1];
    else
        *index = init->twoHeaderMode ? line[3] : line[0];
    *second = line[2];
    // A negative column ends the selection here, although weaveSelection and nozzlePitch have been
    // written by now.
    if (*index < 0)
        return 0;

    FbResourceCopy sets(kResCommandSets, local);
    if (!sets.present())
        return 0;
    int32_t width = 0;
    // The actual width is needed because setModeCommand checks the command length against it.
    const int16_t* commandRow = widthRow(sets.view(), 1, line[8], &width);
    if (!commandRow || !setModeCommand(init, commandRow, width))
        return 0;
    const int16_t* dotRow = widthRow(sets.view(), 2, line[9], nullptr);
    if (!dotRow)
        return 0;
    init->dotSize = static_cast<uint8_t>(dotRow[1] & 0xFF);
    setting->extMonoMode = line[10];
    return 1;
}

// Entries have no fixed size: a key, a kind, a count n and then n mapped numbers. The walk goes
// from one to the next until the key equals the index, then uses the quality to pick one of the
// numbers. Both index and quality are replaced on success.
int32_t ResetModeIndex(const FB_LOCAL_AREA* local, int32_t resource, int32_t* index, int16_t* quality,
    const INIT_REC* init)
{
    FbResourceCopy copy(resource, local);
    if (!copy.present())
        return 0;
    const FbResource& res = copy.view();
    // The default is written back at once, so the caller keeps it even if the lookup then fails.
    if (*quality == -1)
        *quality = init->value4 == 1 ? 5 : 1;
    const int32_t entries = res.at(0);
    int64_t at = 1;
    for (int32_t entry = 0; entry < entries; ++entry) {
        if (!res.hasRange(at, 3))
            return 0;
        const int16_t key = res.at(at);
        const int16_t kind = res.at(at + 1);
        const int16_t n = res.at(at + 2);
        // The count is checked before it is used to skip an entry; a negative one could otherwise
        // move the walk backwards.
        if (n < 0 || !res.hasRange(at + 3, n))
            return 0;
        if (key != *index) {
            at += 3 + n;
            continue;
        }
        int32_t q = 0;
        // Here the quality is a set of bits and kind is the mask. Quality 5 gives 1 under kind 3,
        // 4 >> 2 = 1 under kind 12, and 5 under kind -1.
        if (init->value4 == 1) {
            if (kind != 3 && kind != 12 && kind != -1)
                return 0;
            q = *quality & kind;
            if (kind == 12)
                q >>= 2;
        } else if (kind == 3) {
            // Here the quality is a running number in groups of three. Quality 4 gives 4 % 3 = 1
            // under this kind and 4 / 3 + 1 = 2 under kind 12.
            q = *quality % 3;
            if (q == 0)
                q = 3;
        } else if (kind == 12) {
            q = *quality / 3 + 1;
        } else if (kind == -1) {
            q = *quality;
        } else {
            return 0;
        }
        // A choice outside the entry falls back to its first number.
        if (q < 1 || q > n)
            q = 1;
        // Choices count from 1, so q = 1 reads at + 3, the first number after the count. An entry
        // with no numbers has nothing to fall back to.
        if (n < 1)
            return 0;
        *quality = static_cast<int16_t>(q);
        *index = res.at(at + 2 + q);
        return 1;
    }
    return 0;
}

const int16_t* SetAppendedResourceValues(UNI_FB_GLOBAL*, INIT_REC* init, SETTING_REC* setting,
    int32_t resource, const int16_t* values, int32_t available)
{
    auto orZero = [](int16_t v) { return v == -1 ? 0 : static_cast<int32_t>(v); };
    // Without values the three targets are reset, which SetPrintModeParam relies on before loading
    // a row that may have nothing appended.
    if (!values || available <= 0) {
        setting->topTrackingMode = 0;
        init->verticalTargetOverride = 0;
        init->footerReserve = 0;
        return values;
    }
    if (resource == kResSixPhase) {
        init->verticalTargetOverride = orZero(values[0]);
        init->footerReserve = 0;
        return values + 1;
    }
    // A row can replace flags that are already set but cannot switch them on.
    if (values[0] != -1 && setting->settingFlags != 0)
        setting->settingFlags = static_cast<uint16_t>(values[0]);
    // Values past the end of a short row leave their targets alone, so these keep the zeros of the
    // earlier reset.
    if (available > 1)
        setting->topTrackingMode = static_cast<uint32_t>(orZero(values[1]));
    if (available > 2)
        init->verticalTargetOverride = orZero(values[2]);
    if (available > 3)
        init->footerReserve = orZero(values[3]);
    // Steps over at most five values; the fifth is passed without being read.
    return values + (available < 5 ? available : 5);
}

int32_t SetPrintModeIndex(UNI_FB_GLOBAL* fb, const FB_LOCAL_AREA* local, int32_t index, int32_t second,
    INIT_REC* init, SETTING_REC* setting)
{
    FbResourceCopy modes(kResModeRows, local);
    if (!modes.present())
        return 0;
    int32_t width = 0;
    const int16_t* row = widthRow(modes.view(), kModeRowMinWidth, index, &width);
    if (!row)
        return 0;

    FBTPROC_REC& header = fb->phases[FB_PHASE_HEADER];
    FBTPROC_REC& weave = fb->phases[FB_PHASE_WEAVE];
    FBTPROC_REC& footer = fb->phases[FB_PHASE_FOOTER];
    FBTPROC_REC& ext = fb->phases[FB_PHASE_EXT_WEAVE];
    FB_DATA_REC& data = fb->passData[FB_PHASE_WEAVE];
    data.a = row[0];
    data.b = row[1];
    data.c = row[2];
    data.d = row[3];
    // The -1 mark must not stay in this field, because GetBuffer adds it into the number of
    // buffers.
    data.e = row[12] == -1 ? 0 : row[12];
    data.passesGiven = row[11];
    data.interleaveOverride = row[13];

    setFeed(header, row[4]);
    header.mask.number = row[5];
    header.passCount = row[15] == -1 ? FB_PASSES_COMPUTED : row[15];
    header.footerRule = kHeaderRule;
    setWeaveFeed(weave, row[6]);
    weave.mask.number = row[7];
    weave.passCount = FB_PASSES_UNLIMITED;
    weave.footerRule = row[14];
    setFeed(footer, row[8]);
    footer.mask.number = row[9];
    footer.passCount = FB_PASSES_COMPUTED;
    footer.footerRule = row[10];
    if (width > kModeRowMinWidth)
        SetAppendedResourceValues(fb, init, setting, kResModeRows, row + kModeRowMinWidth, width - kModeRowMinWidth);

    // The interleave is derived from the pass count, so this order is fixed.
    data.passesPerRaster = passesPerRaster(data.passesGiven, data.a, data.b);
    data.interleave = interleaveFor(index, init, data.passesPerRaster, data.interleaveOverride);
    data.printModeIndex = index;

    bool extended = setting->pageExtended != 0 && second != -1;
    int32_t extIndex = second;
    // Both codes cancel the extension by ending the page at pageBottom; -1002 also makes the
    // footer take the weave's feed. They are handled before the test below, which rejects every
    // other negative number.
    if (extended && (second == kCancelExtensionToWeaveFeed || second == kCancelExtension)) {
        if (second == kCancelExtensionToWeaveFeed)
            footer.feedKind = kFeedOfWeaveKind;
        init->pageLength = init->pageBottom;
        extended = false;
        extIndex = -1;
    } else if (extended && second < 0) {
        // No extended weave row has a negative number.
        return 0;
    }
    FB_DATA_REC& extData = fb->passData[FB_PHASE_EXT_WEAVE];
    if (extended) {
        FbResourceCopy extRows(kResExtRows, local);
        if (!extRows.present())
            return 0;
        const int16_t* extRow = widthRow(extRows.view(), kExtRowMinWidth, second, nullptr);
        if (!extRow)
            return 0;
        extData.a = extRow[0];
        extData.b = extRow[1];
        extData.c = extRow[2];
        extData.d = extRow[3];
        extData.e = 0;
        setWeaveFeed(ext, extRow[4]);
        ext.mask.number = extRow[5];
        ext.footerRule = extRow[6];
        extData.interleaveOverride = extRow[7];
        extData.passesGiven = -1;
        extData.passesPerRaster = passesPerRaster(-1, extData.a, extData.b);
        extData.interleave = interleaveFor(second, init, extData.passesPerRaster, extData.interleaveOverride);
        ext.passCount = FB_PASSES_UNLIMITED;
        extData.printModeIndex = second;
    } else {
        // Without an extended weave the record gets neutral values, and a pass count of 0 gives
        // that phase nothing to run. Clearing pageExtended tells later code that the extension was
        // dropped.
        extData = FB_DATA_REC{};
        extData.passesPerRaster = 1;
        extData.interleave = 1;
        extData.passesGiven = -1;
        extData.interleaveOverride = -1;
        extData.printModeIndex = extIndex;
        ext.feed.number = -1;
        ext.mask.number = -1;
        ext.footerRule = 0;
        ext.passCount = 0;
        setting->pageExtended = 0;
    }

    data.nozzlePitch = init->nozzlePitch;
    extData.nozzlePitch = init->nozzlePitch;
    // Header and footer share the weave's parameters. The copy comes last so that the pitch and
    // the derived counts go with it.
    fb->passData[FB_PHASE_FOOTER] = data;
    fb->passData[FB_PHASE_HEADER] = fb->passData[FB_PHASE_FOOTER];
    return 1;
}

// Walks blocks made of a key, n entries, m values per entry and then n * m values. A negative key
// ends the list. Each phase gets parameters of its own here, where SetPrintModeIndex copies the
// weave's.
int32_t SetPrintModeIndex2(UNI_FB_GLOBAL* fb, const FB_LOCAL_AREA* local, int32_t index, INIT_REC* init,
    SETTING_REC* setting)
{
    FbResourceCopy blocks(kResSixPhase, local);
    if (!blocks.present())
        return 0;
    const FbResource& res = blocks.view();
    int64_t at = 0;
    const int16_t* found = nullptr;
    int32_t stride = 0;
    // Every block moves the cursor forward, so the walk ends within the resource.
    while (res.hasRange(at, 3)) {
        const int16_t key = res.at(at);
        const int16_t n = res.at(at + 1);
        const int16_t m = res.at(at + 2);
        if (key < 0)
            break;
        if (n < 0 || m < 0)
            return 0;
        const int64_t length = static_cast<int64_t>(n) * m;
        if (!res.hasRange(at + 3, length))
            return 0;
        if (key == index) {
            // A block may be larger than needed: extra entries are ignored, and extra values are
            // skipped because the stride is m.
            if (n < FB_PHASE_COUNT || m < kSixPhaseEntryValues)
                return 0;
            found = res.values + at + 3;
            stride = m;
            break;
        }
        at += 3 + length;
    }
    if (!found)
        return 0;

    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        const int16_t* entry = found + static_cast<int64_t>(k) * stride;
        FB_DATA_REC& data = fb->passData[k];
        FBTPROC_REC& phase = fb->phases[k];
        data.a = entry[0];
        data.b = entry[1];
        data.c = entry[2];
        data.d = entry[3];
        data.e = entry[4];
        data.passesGiven = entry[5];
        data.passesPerRaster = passesPerRaster(entry[5], data.a, data.b);
        data.interleaveOverride = entry[8];
        data.interleave = interleaveFor(index, init, data.passesPerRaster, data.interleaveOverride);
        data.printModeIndex = index;
        data.nozzlePitch = init->nozzlePitch;
        setFeed(phase, entry[6]);
        phase.mask.number = entry[7];
        phase.passCount = entry[9] == -1 ? FB_PASSES_COMPUTED : (entry[9] == -2 ? FB_PASSES_UNLIMITED : entry[9]);
        phase.footerRule = entry[10];
        // This runs once per phase and writes the same field each time, so the value from the last
        // phase stands.
        SetAppendedResourceValues(fb, init, setting, kResSixPhase, entry + 11, 1);
    }
    return 1;
}

int32_t SetPrintModeParam(UNI_FB_GLOBAL* fb, const FB_LOCAL_AREA* local, INIT_REC* init, SETTING_REC* setting)
{
    clearPhases(fb);
    int32_t index = 0;
    int32_t second = -1;
    int32_t found = 0;
    if (init->modeTableLayout == 0)
        found = GetPrtIndex_RES_Layout_00(local, &index, &second, init, setting);
    else if (init->modeTableLayout == 1)
        found = GetPrtIndex_RES_Layout_01(local, &index, &second, init, setting);
    if (!found)
        return 0;

    // Numbers 1000 to 1999 are mapped. An index above that range skips the mapping of the second
    // number too, and leaves qualityIndex as it was.
    if (index <= kLastMappedIndex) {
        auto quality = static_cast<int16_t>(init->qualityIndex);
        // Both lookups share one quality, so the second starts from what the first wrote back.
        if (index >= kFirstQualityIndex && !ResetModeIndex(local, kResQualityIndex, &index, &quality, init))
            return 0;
        if (second >= kFirstQualityIndex && !ResetModeIndex(local, kResQualitySecond, &second, &quality, init))
            return 0;
        init->qualityIndex = static_cast<uint16_t>(quality);
    }
    // Must come after the mapping, which can produce 8 or 76, and before loading, which can change
    // the flags.
    if ((index == 8 || index == 76) && setting->settingFlags != 0)
        index = 100;
    SetAppendedResourceValues(fb, init, setting, kResModeRows, nullptr, 0);

    // With key layout 1 the two-header mode has its own column in the line, so it uses ordinary
    // mode rows.
    const int32_t loaded = init->twoHeaderMode && init->modeTableLayout == 0
        ? SetPrintModeIndex2(fb, local, index, init, setting)
        : SetPrintModeIndex(fb, local, index, second, init, setting);
    if (!loaded)
        return 0;
    if (index == 0 || fb->phases[FB_PHASE_HEADER].feedKind == kNoHeaderFeedKind) {
        init->topMargin = 0;
        init->bottomMargin = 0;
        init->headColorRow = 0xFFFF;
    }
    return 1;
}

}  // extern "C"
