// Print-mode table parser and the print-mode record.
#include "PrintMode.h"

#include "ByteUtil.h"
#include "QrvStatus.h"

#include <halftone/Stipplex.h>

#include <cstdint>
#include <cstring>

namespace {

// Finds the row of a text table that fits a search key and turns its columns into resource numbers
// and two id texts. QRVGetSearchPrintModeInfo builds the key; QRVPMCreate has QRVPMParse fill a
// record, from which the remaining functions copy or derive values. The parser goes over the rows
// twice: the names selected by the key's numbers come after the rows, so it first runs to the '/'
// line, reads the names, then seeks back and compares. Tokens point into the table text, so the
// record takes copies and does not refer to it.
constexpr int kMaxColumns = 128;
constexpr uint32_t kMethodNames = 12;
constexpr uint32_t kColorModeNames = 24;
constexpr int32_t kMinFormat = 500;

// A stretch of the table text, not zero-terminated and valid only while that text is.
struct Token {
    const uint8_t* text = nullptr;
    int length = 0;

    bool equals(const char* name) const
    {
        size_t n = std::strlen(name);
        return static_cast<size_t>(length) == n && std::memcmp(text, name, n) == 0;
    }
    // Two empty tokens are equal. Since readLine stores no empty token, a name that could not be
    // resolved matches only a column beyond the end of a row.
    bool equals(const Token& other) const
    {
        return length == other.length && (length == 0 || std::memcmp(text, other.text, length) == 0);
    }
    int32_t value() const { return qrv_a2i(text, length); }
};

struct Line {
    Token tokens[kMaxColumns];
    int count = 0;
    bool tooLong = false;

    // An index outside the line gives an empty token, so short rows need no check of their own.
    Token at(int index) const { return index >= 0 && index < count ? tokens[index] : Token{}; }
    int find(const char* name) const
    {
        for (int i = 0; i < count; ++i) {
            if (tokens[i].equals(name))
                return i;
        }
        return -1;
    }
    // The first form, or the second only when the first is absent.
    int find(const char* name, const char* alternative) const
    {
        int index = find(name);
        return index >= 0 ? index : find(alternative);
    }
};

bool isLineEnd(uint8_t c)
{
    return c == 0 || c == '\n' || c == '\r' || c == 0x1A;
}

bool isSeparator(uint8_t c)
{
    return c == ' ' || c == '\t';
}

// Reads the table text line by line; the end of the resource acts as a terminating zero byte.
class Cursor {
public:
    Cursor(const uint8_t* data, uint32_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t peek() const { return atEnd() ? 0 : m_data[m_pos]; }
    uint32_t position() const { return m_pos; }
    void seek(uint32_t position) { m_pos = position; }

    // Past the line end under the cursor and every LF and CR after it.
    void nextLine()
    {
        if (atEnd())
            return;
        ++m_pos;
        // A run of CR and LF is taken as one line end, so CR LF counts once and empty lines
        // vanish.
        while (!atEnd() && (m_data[m_pos] == '\n' || m_data[m_pos] == '\r'))
            ++m_pos;
    }

    void skipPhysicalLine()
    {
        while (!atEnd() && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        nextLine();
    }

    Token token()
    {
        uint32_t start = m_pos;
        while (!atEnd() && !isLineEnd(m_data[m_pos]) && !isSeparator(m_data[m_pos]) && m_data[m_pos] != '@')
            ++m_pos;
        return {m_data + start, static_cast<int>(m_pos - start)};
    }

    // One logical line: '@' ends a token and continues the line on the next physical line.
    void readLine(Line& line)
    {
        line.count = 0;
        line.tooLong = false;
        while (!atEnd()) {
            uint8_t c = m_data[m_pos];
            if (isSeparator(c)) {
                ++m_pos;
            } else if (isLineEnd(c)) {
                nextLine();
                return;
            } else if (c == '@') {
                // Whatever follows '@' on its physical line is dropped: "A B@ x" and then "C" read
                // as A, B, C.
                skipPhysicalLine();
            } else {
                Token t = token();
                // Surplus tokens are still consumed, so the cursor ends up at the next line
                // whatever the length.
                if (line.count == kMaxColumns)
                    line.tooLong = true;
                else
                    line.tokens[line.count++] = t;
            }
        }
    }

    bool findDoubleSlash()
    {
        for (uint32_t i = m_pos; i + 1 < m_size; ++i) {
            if (m_data[i] == '/' && m_data[i + 1] == '/') {
                // The cursor is left right behind the slashes, where QRVPMParse expects the format
                // number with no space before it.
                m_pos = i + 2;
                return true;
            }
        }
        return false;
    }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_pos = 0;
};

// Column positions named by the header and the fixed positions the row reader takes.
struct Layout {
    int halftone = -1;
    bool sourceProfile = false;
    bool combinedSmb = false;  // "SMB-ID" named: SMB from it, and four placement columns follow
    bool dither = false;
    bool inkSet = false;
};

// Checks how the named columns lie to each other, because the rows are later read by position and
// not by name; a shifted column could otherwise yield a wrong number without an error.
bool checkHeader(const Line& header, Layout& layout)
{
    if (header.tooLong)
        return false;
    int outBit = header.find("OUT_BIT");
    int inkSet = header.find("ink_set");
    int upper = header.find("upper");
    int smb = header.find("SMB-ID", "SMB_ID");
    int bSmb = header.find("bSMB-ID", "bSMB_ID");
    int cSmb = header.find("cSMB-ID", "cSMB_ID");
    int mSmb = header.find("mSMB-ID", "mSMB_ID");
    int ubec = header.find("ubec_dither");
    layout.halftone = header.find("Halftone");
    if (layout.halftone < 0)
        return false;
    if (outBit >= 0 && outBit != layout.halftone + 6)
        return false;
    if (inkSet >= 0 && (outBit < 0 || inkSet != outBit + 1))
        return false;
    if (upper >= 1) {
        bool placed = (outBit >= 0 && upper == outBit + 1) || (inkSet >= 0 && upper == inkSet + 1);
        if (!placed || smb < 0 || header.find("lower") != upper + 1 || header.find("left") != upper + 2
            || header.find("right") != upper + 3)
            return false;
    }
    // Either pair takes two columns, which is why the row reader steps on by 2 in both cases.
    if (smb >= 0 || bSmb >= 0) {
        if (smb < 0 || bSmb != smb + 1)
            return false;
    } else if (cSmb < 0 || mSmb != cSmb + 1) {
        return false;
    }
    if (ubec >= 0) {
        static constexpr const char* kFollowers[] = {"ubec_extbl", "ubec_vinfo", "ubec_tmp", "HT-ID"};
        for (int i = 0; i < 4; ++i) {
            if (header.find(kFollowers[i]) != ubec + 1 + i)
                return false;
        }
    }
    layout.sourceProfile = header.find("srcProf-ID") >= 0;
    layout.combinedSmb = smb >= 0;
    layout.dither = ubec >= 0;
    layout.inkSet = inkSet >= 0;
    // The matcher reads the search columns at "Halftone"; the row reader right after "HT-ID".
    int expected = 8 + (layout.sourceProfile ? 1 : 0) + (layout.dither ? 4 : 0);
    // Position 8 without options, 9 with srcProf-ID, 12 with the four ubec columns, 13 with both.
    return layout.halftone == expected;
}

bool copyText(uint8_t* destination, const Token& token)
{
    // One byte is kept for the terminator. The zeroed rest also ends the digit scan in
    // QRVGetBkInkCodeFromPrintMode.
    if (token.length > kPrinterIdTextSize - 1)
        return false;
    std::memset(destination, 0, kPrinterIdTextSize);
    if (token.length)
        std::memcpy(destination, token.text, token.length);
    return true;
}

bool decimalMatches(const Token& column, int64_t value)
{
    return column.value() == value;
}

} // namespace

void QRVGetSearchPrintModeInfo(SEARCH_PRINT_MODE_INFO* key, const CMM_INFO* cmm, const HT_INFO* ht)
{
    if (!key || !cmm || !ht)
        return;
    key->searchA = cmm->searchA;
    key->searchB = cmm->searchB;
    key->method = ht->method;
    key->inkSetCode = ht->inkSetCode;
    key->resolutionX = ht->resolutionX;
    key->resolutionY = ht->resolutionY;
    key->dotMode = ht->dotMode;
    // The order of the steps counts: ink set 0 turns the mode into 0, but an adjustSwitch of 1 is
    // applied last and gives 4 even then. A mode of 2 is searched as 4.
    uint32_t mode = cmm->adjustSwitch != 4 ? cmm->colorMode : 0;
    if (ht->inkSetCode == 0)
        mode = 0;
    if (mode == 2)
        mode = 4;
    if (cmm->adjustSwitch == 1)
        mode = 4;
    key->colorMode = mode;
}

int32_t QRVPMParse(const uint8_t* text, uint32_t length, const SEARCH_PRINT_MODE_INFO* key,
    PRINT_MODE_STRUCT* mode)
{
    if (!text || !key || !mode)
        return QRV_ERR_BAD_OBJECT;
    Cursor cursor(text, length);
    if (!cursor.findDoubleSlash())
        return QRV_ERR_PRINT_MODE_TABLE;
    Token format = cursor.token();
    // Both tests have to pass: 500 does, 499 fails by value and 1000 by its first character.
    if (format.length == 0 || format.text[0] <= '2' || format.value() < kMinFormat)
        return QRV_ERR_PRINT_MODE_TABLE;
    // The first call finishes the format line, the second passes over one more line before the
    // header.
    cursor.skipPhysicalLine();
    cursor.skipPhysicalLine();

    struct Lines {
        Line header, row, a, b, c, d;
    } storage;
    Lines* lines = &storage;

    cursor.readLine(lines->header);
    Layout layout;
    if (!checkHeader(lines->header, layout) || cursor.atEnd())
        return QRV_ERR_PRINT_MODE_TABLE;

    uint32_t firstRow = cursor.position();
    // Logical lines are read here, not physical ones skipped, so that a continuation line starting
    // with '/' is not taken for the end of the rows.
    while (!cursor.atEnd() && cursor.peek() != '/')
        cursor.readLine(lines->row);
    if (cursor.atEnd())
        return QRV_ERR_PRINT_MODE_TABLE;
    cursor.skipPhysicalLine();
    uint32_t rowsEnd = cursor.position();
    cursor.readLine(lines->a);
    cursor.readLine(lines->b);
    cursor.readLine(lines->c);
    cursor.readLine(lines->d);

    if (key->method >= kMethodNames || key->searchB < 0 || key->colorMode >= kColorModeNames)
        return QRV_ERR_PRINT_MODE_TABLE;

    Token methodName = lines->a.at(static_cast<int>(key->method));
    Token searchBName;
    Token first = lines->b.at(0);
    // With a leading 'P' the line holds names only and searchB is the index. Otherwise its first
    // entry is the searchB value of the name behind it: with "3 X Y", 4 gives position 1 + 4 - 3 =
    // 2, thus Y, while 2 lies below 3 and leaves the name empty.
    if (first.length > 0 && first.text[0] == 'P') {
        searchBName = lines->b.at(key->searchB);
    } else {
        int64_t position = 1 + int64_t(key->searchB) - first.value();
        if (int64_t(key->searchB) >= first.value() && position < kMaxColumns)
            searchBName = lines->b.at(static_cast<int>(position));
    }
    // Ink set 0 takes the first name of the last line, whatever the colour mode.
    Token colorName = key->inkSetCode == 0 ? lines->d.at(0) : lines->c.at(static_cast<int>(key->colorMode));

    cursor.seek(firstRow);
    Line& row = lines->row;
    const int h = layout.halftone;
    while (cursor.position() < rowsEnd && cursor.peek() != '/') {
        cursor.readLine(row);
        if (row.tooLong)
            return QRV_ERR_PRINT_MODE_TABLE;
        // The first matching row decides: if it is rejected further down, later rows are not
        // tried.
        bool match = row.at(h).equals(methodName) && row.at(h + 1).equals(searchBName)
            && decimalMatches(row.at(h + 2), key->resolutionX) && decimalMatches(row.at(h + 3), key->resolutionY)
            && row.at(h + 4).equals(colorName) && decimalMatches(row.at(h + 5), int32_t(key->searchA))
            && decimalMatches(row.at(h + 6), int32_t(key->dotMode));
        if (!match)
            continue;

        // `column` walks the row from left to right and each optional group moves it on, so the
        // order of the reads matters. Columns 1 and 2 are passed over.
        int column = 0;
        mode->lutResource = row.at(column).value();
        column = 3;
        mode->reservedResource = row.at(column++).value();
        mode->sourceProfileResource = layout.sourceProfile ? row.at(column++).value() : -1;
        mode->idCorrectResource = row.at(column++).value();
        // Without SMB-ID the two columns are the cSMB and mSMB pair: a nonzero ink set takes the
        // first, ink set 0 the second.
        if (layout.combinedSmb)
            mode->smbResource = row.at(column).value();
        else
            mode->smbResource = key->inkSetCode != 0 ? row.at(column).value() : row.at(column + 1).value();
        column += 2;
        if (layout.dither) {
            mode->ditherResource = row.at(column++).value();
            mode->extensionTable = row.at(column++).value();
            mode->ditherOffsetResource = row.at(column++).value();
            mode->temporaryValue = row.at(column++).value();
        } else {
            mode->ditherResource = mode->extensionTable = mode->ditherOffsetResource = mode->temporaryValue = -1;
        }
        int32_t halftoneId = row.at(column++).value();
        // A 0 in the table is stored as -1, the value also used above for absent columns.
        mode->halftoneId = halftoneId == 0 ? -1 : halftoneId;
        // Steps over the seven search columns, h to h + 6. With h = 8, ink_set named and no
        // SMB-ID, the first id text is column 15 and the second 16 + 5 = 21.
        column += 7;
        Token id1 = layout.inkSet ? row.at(column++) : Token{};
        if (layout.combinedSmb)
            column += 4;
        column += 5;
        if (!copyText(mode->printerId1, id1) || !copyText(mode->printerId2, row.at(column)))
            return QRV_ERR_PRINT_MODE_TABLE;
        // `mode` is already filled in here, so its content counts only together with QRV_OK. A
        // source profile column, where present, has to hold -1.
        if (mode->lutResource == 0 || mode->reservedResource != -1 || mode->sourceProfileResource != -1)
            return QRV_ERR_NO_PRINT_MODE;
        return QRV_OK;
    }
    return QRV_ERR_NO_PRINT_MODE;
}

PRINT_MODE_STRUCT* QRVPMCreate(MemManageBlock* memory, ResManageInfo* resources,
    const SEARCH_PRINT_MODE_INFO* key, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory || !resources || !key) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    // The record belongs to `memory` and is released with it at the latest, also when the table
    // holds no fitting row.
    auto* mode = QRVMemNew<PRINT_MODE_STRUCT>(memory, status);
    if (!mode)
        return nullptr;
    *status = QRVReadResource(resources, kPrintModeTableResource, [&](const uint8_t* text, uint32_t length) {
        return QRVPMParse(text, length, key, mode);
    });
    if (*status != QRV_OK)
        return nullptr;
    return mode;
}

int32_t QRVPMGetCmmResInfo(CmmResNo* numbers, const PRINT_MODE_STRUCT* mode)
{
    if (!numbers || !mode)
        return QRV_ERR_BAD_OBJECT;
    numbers->lutResource = mode->lutResource;
    numbers->idCorrectResource = mode->idCorrectResource;
    numbers->smbResource = mode->smbResource;
    numbers->reservedResource = mode->reservedResource;
    numbers->sourceProfileResource = mode->sourceProfileResource;
    std::memcpy(numbers->printerId1, mode->printerId1, kPrinterIdTextSize);
    std::memcpy(numbers->printerId2, mode->printerId2, kPrinterIdTextSize);
    return QRV_OK;
}

int32_t QRVPMGetHtResInfo(HtResNo* numbers, const PRINT_MODE_STRUCT* mode)
{
    if (!numbers || !mode)
        return QRV_ERR_BAD_OBJECT;
    // The -1 of an absent dither column is passed on as it is.
    numbers->ditherResource = mode->ditherResource;
    numbers->ditherOffsetResource = mode->ditherOffsetResource;
    numbers->extensionTable = mode->extensionTable;
    numbers->halftoneId = mode->halftoneId;
    return QRV_OK;
}

int32_t QRVGetBkInkCodeFromPrintMode(const PRINT_MODE_STRUCT* mode)
{
    if (!mode)
        return 0;
    // Takes the leading digits: "12K" and "12" both give 12, the latter because the zero padding
    // ends the run; "K" and an empty text give 0.
    int32_t value = 0;
    for (int i = 0; i < kPrinterIdTextSize; ++i) {
        uint8_t c = mode->printerId1[i];
        if (c < '0' || c > '9')
            return value;
        // A digit run past the 32-bit range names no ink code; it counts as none, as a text of
        // digits only does.
        if (value > (INT32_MAX - (c - '0')) / 10)
            return 0;
        value = value * 10 + (c - '0');
    }
    return 0;
}

// A -1 comes with an error in *status, whereas 0 is a regular result for a mode whose id text
// starts with no digit. QRVOutputColorCreate refuses a negative black code, so the two must be
// told apart first.
int32_t QRVGetBkInkCode(MemManageBlock* memory, ResManageInfo* resources,
    const SEARCH_PRINT_MODE_INFO* key, int32_t* status)
{
    if (!status)
        return -1;
    if (!memory || !resources || !key) {
        *status = QRV_ERR_BAD_OBJECT;
        return -1;
    }
    PRINT_MODE_STRUCT* mode = QRVPMCreate(memory, resources, key, status);
    if (!mode)
        return -1;
    return QRVGetBkInkCodeFromPrintMode(mode);
}
