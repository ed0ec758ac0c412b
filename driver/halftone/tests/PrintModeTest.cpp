// The print-mode table parser against tables from the resource tools, one broken field per case.
#include <PrintMode.h>
#include <QrvStatus.h>

#include <halftone/Stipplex.h>
#include <halftone/tools/PrintModeTableBuilder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using stipplex::tools::PrintModeRow;
using stipplex::tools::PrintModeTableBuilder;

namespace {

SEARCH_PRINT_MODE_INFO colourKey()
{
    SEARCH_PRINT_MODE_INFO key{};
    key.searchA = 0;
    key.searchB = 0;
    key.colorMode = 1;
    key.method = 1;
    key.inkSetCode = 1;
    key.resolutionX = 720;
    key.resolutionY = 720;
    key.dotMode = 2;
    return key;
}

int32_t parse(const std::string& text, const SEARCH_PRINT_MODE_INFO& key, PRINT_MODE_STRUCT& mode)
{
    std::memset(&mode, 0x5A, sizeof(mode));
    return QRVPMParse(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), &key, &mode);
}

PrintModeTableBuilder oneRow(PrintModeRow row = {})
{
    PrintModeTableBuilder table;
    table.rows.push_back(row);
    return table;
}

std::string text16(const uint8_t* t)
{
    return std::string(reinterpret_cast<const char*>(t));
}

} // namespace

TEST(PrintMode, ReadsTheMatchedRow)
{
    PrintModeRow row;
    row.lut = 101;
    row.idCorrect = 301;
    row.smb = 202;
    row.dither = {401, 402, 403, 404};
    row.halftoneId = 7;
    row.inkSetText = "12ABC";
    row.printerId = "PRT-0042";
    PRINT_MODE_STRUCT mode;
    ASSERT_EQ(parse(oneRow(row).text(), colourKey(), mode), QRV_OK);
    EXPECT_EQ(mode.lutResource, 101);
    EXPECT_EQ(mode.idCorrectResource, 301);
    EXPECT_EQ(mode.smbResource, 202);
    EXPECT_EQ(mode.reservedResource, -1);
    EXPECT_EQ(mode.sourceProfileResource, -1);
    EXPECT_EQ(mode.ditherResource, 401);
    EXPECT_EQ(mode.extensionTable, 402);
    EXPECT_EQ(mode.ditherOffsetResource, 403);
    EXPECT_EQ(mode.temporaryValue, 404);
    EXPECT_EQ(mode.halftoneId, 7);
    EXPECT_EQ(text16(mode.printerId1), "12ABC");
    EXPECT_EQ(text16(mode.printerId2), "PRT-0042");
    EXPECT_EQ(QRVGetBkInkCodeFromPrintMode(&mode), 12);
}

TEST(PrintMode, FormatTokenRules)
{
    struct Case {
        const char* format;
        int32_t expected;
    } cases[] = {{"900", QRV_OK}, {"500", QRV_OK}, {"499", QRV_ERR_PRINT_MODE_TABLE},
        {"1000", QRV_ERR_PRINT_MODE_TABLE}, {"", QRV_ERR_PRINT_MODE_TABLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        PrintModeTableBuilder table = oneRow();
        table.format = c.format;
        PRINT_MODE_STRUCT mode;
        EXPECT_EQ(parse(table.text(), colourKey(), mode), c.expected);
    }
}

TEST(PrintMode, OptionalColumnGroups)
{
    struct Case {
        const char* name;
        bool sourceProfile, dither, combinedSmb, inkSet;
        uint32_t inkSetCode;
        int32_t smb, ditherResource;
        const char* id1;
    } cases[] = {
        {"all groups", true, true, true, true, 1, 200, 11, "0K"},
        {"no source profile column", false, true, true, true, 1, 200, 11, "0K"},
        {"no dither columns", true, false, true, true, 1, 200, -1, "0K"},
        {"split SMB, colour ink set", true, true, false, true, 1, 200, 11, "0K"},
        {"split SMB, ink set 0 takes the mono SMB", true, true, false, true, 0, 201, 11, "0K"},
        {"no ink_set column", true, true, true, false, 1, 200, 11, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintModeRow row;
        row.dither = {11, 12, 13, 14};
        if (c.inkSetCode == 0)
            row.color = "Mono";
        PrintModeTableBuilder table = oneRow(row);
        table.sourceProfileColumn = c.sourceProfile;
        table.ditherColumns = c.dither;
        table.combinedSmb = c.combinedSmb;
        table.inkSetColumn = c.inkSet;
        SEARCH_PRINT_MODE_INFO key = colourKey();
        key.inkSetCode = c.inkSetCode;
        PRINT_MODE_STRUCT mode;
        ASSERT_EQ(parse(table.text(), key, mode), QRV_OK);
        EXPECT_EQ(mode.smbResource, c.smb);
        EXPECT_EQ(mode.ditherResource, c.ditherResource);
        EXPECT_EQ(mode.sourceProfileResource, -1);
        EXPECT_EQ(text16(mode.printerId1), c.id1);
        EXPECT_EQ(text16(mode.printerId2), "SYNTH01");
    }
}

TEST(PrintMode, MatchingPicksTheFirstFittingRow)
{
    PrintModeTableBuilder table;
    PrintModeRow other;
    other.lut = 1;
    other.resolutionX = 360;
    PrintModeRow first;
    first.lut = 2;
    PrintModeRow second;
    second.lut = 3;
    table.rows = {other, first, second};
    PRINT_MODE_STRUCT mode;
    ASSERT_EQ(parse(table.text(), colourKey(), mode), QRV_OK);
    EXPECT_EQ(mode.lutResource, 2);

    SEARCH_PRINT_MODE_INFO key = colourKey();
    key.dotMode = 1;
    EXPECT_EQ(parse(table.text(), key, mode), QRV_ERR_NO_PRINT_MODE);
}

TEST(PrintMode, LineBWithADecimalBase)
{
    PrintModeRow row;
    row.media = "Matte";
    PrintModeTableBuilder table = oneRow(row);
    table.mediaNames = {"5", "Glossy", "Matte"};
    SEARCH_PRINT_MODE_INFO key = colourKey();
    key.searchB = 6;
    PRINT_MODE_STRUCT mode;
    EXPECT_EQ(parse(table.text(), key, mode), QRV_OK);
    key.searchB = 4;
    EXPECT_EQ(parse(table.text(), key, mode), QRV_ERR_NO_PRINT_MODE);
}

TEST(PrintMode, ContinuedRowsAndHtIdZero)
{
    PrintModeTableBuilder table = oneRow();
    std::string rowText = table.row(table.rows[0]);
    // Split the row after its eighth column; the rest of the first physical line is a comment.
    size_t split = 0;
    for (int spaces = 0; spaces < 8; ++split)
        spaces += rowText[split] == ' ';
    std::string text = table.text();
    std::string continued = rowText.substr(0, split - 1) + "@ comment 1 2 3\n  " + rowText.substr(split);
    text.replace(text.find(rowText), rowText.size(), continued);
    size_t htId = text.find(" -1 -1 -1 -1 1 ED ");
    ASSERT_NE(htId, std::string::npos);
    text.replace(htId, 18, " -1 -1 -1 -1 0 ED ");
    PRINT_MODE_STRUCT mode;
    ASSERT_EQ(parse(text, colourKey(), mode), QRV_OK);
    EXPECT_EQ(mode.halftoneId, -1);
    EXPECT_EQ(mode.smbResource, 200);
}

TEST(PrintMode, RefusesBrokenTables)
{
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string good = oneRow().text();
    PrintModeRow longId;
    longId.printerId = "SIXTEEN-CHARS-XX";
    PrintModeRow lutZero;
    lutZero.lut = 0;
    PrintModeRow reserved;
    reserved.reserved = 5;
    struct Case {
        const char* name;
        std::string text;
        int32_t expected;
    } cases[] = {
        {"no double slash", replaced(good, "//", "/"), QRV_ERR_PRINT_MODE_TABLE},
        {"no Halftone column", replaced(good, " Halftone ", " Method "), QRV_ERR_PRINT_MODE_TABLE},
        {"bSMB-ID not after SMB-ID", replaced(good, " SMB-ID bSMB-ID", " bSMB-ID SMB-ID"), QRV_ERR_PRINT_MODE_TABLE},
        {"ubec group out of order", replaced(good, "ubec_vinfo ubec_tmp", "ubec_tmp ubec_vinfo"), QRV_ERR_PRINT_MODE_TABLE},
        {"OUT_BIT not the seventh search column", replaced(good, "Quality OUT_BIT", "OUT_BIT Quality"), QRV_ERR_PRINT_MODE_TABLE},
        {"no line after the header", good.substr(0, good.find("\n", good.find("HT-ID")) + 1), QRV_ERR_PRINT_MODE_TABLE},
        {"no slash line after the rows", good.substr(0, good.find("/ end")), QRV_ERR_PRINT_MODE_TABLE},
        {"printer id longer than 15", oneRow(longId).text(), QRV_ERR_PRINT_MODE_TABLE},
        {"LUT resource 0", oneRow(lutZero).text(), QRV_ERR_NO_PRINT_MODE},
        {"reserved resource set", oneRow(reserved).text(), QRV_ERR_NO_PRINT_MODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PRINT_MODE_STRUCT mode;
        EXPECT_EQ(parse(c.text, colourKey(), mode), c.expected);
    }
    struct KeyCase {
        const char* name;
        void (*change)(SEARCH_PRINT_MODE_INFO&);
    } keys[] = {
        {"method 12", [](SEARCH_PRINT_MODE_INFO& k) { k.method = 12; }},
        {"negative search value B", [](SEARCH_PRINT_MODE_INFO& k) { k.searchB = -1; }},
        {"colour mode 24", [](SEARCH_PRINT_MODE_INFO& k) { k.colorMode = 24; }},
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.name);
        SEARCH_PRINT_MODE_INFO key = colourKey();
        c.change(key);
        PRINT_MODE_STRUCT mode;
        EXPECT_EQ(parse(good, key, mode), QRV_ERR_PRINT_MODE_TABLE);
    }
}

TEST(PrintMode, SearchKeyDerivesTheColourMode)
{
    struct Case {
        uint32_t colorMode, adjustSwitch, inkSet, expected;
    } cases[] = {{1, 0, 1, 1}, {2, 0, 1, 4}, {3, 4, 1, 0}, {3, 1, 1, 4}, {3, 0, 0, 0}, {3, 1, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colorMode << "/" << c.adjustSwitch << "/" << c.inkSet);
        CMM_INFO cmm{};
        cmm.colorMode = c.colorMode;
        cmm.adjustSwitch = c.adjustSwitch;
        cmm.searchA = 9;
        HT_INFO ht{};
        ht.inkSetCode = c.inkSet;
        ht.dotMode = 2;
        SEARCH_PRINT_MODE_INFO key;
        QRVGetSearchPrintModeInfo(&key, &cmm, &ht);
        EXPECT_EQ(key.colorMode, c.expected);
        EXPECT_EQ(key.searchA, 9u);
        EXPECT_EQ(key.dotMode, 2u);
    }
}

TEST(PrintMode, BlackInkCodeFromTheFirstPrinterIdText)
{
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {{"12AB", 12}, {"K12", 0}, {"7", 7}, {"", 0},
        // Long digit runs: the largest 32-bit code still reads; one more, or more digits, is none.
        {"000000000012", 12}, {"2147483647K", 2147483647}, {"2147483648K", 0}, {"9999999999", 0},
        {"123456789012345", 0}, {"1234567890123456", 0}};
    for (const Case& c : cases) {
        PRINT_MODE_STRUCT mode{};
        std::strncpy(reinterpret_cast<char*>(mode.printerId1), c.text, sizeof mode.printerId1);
        EXPECT_EQ(QRVGetBkInkCodeFromPrintMode(&mode), c.expected) << c.text;
    }
}
