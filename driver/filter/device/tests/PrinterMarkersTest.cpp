// The printer's inks as the queue's marker attributes.
#include <driver/filter/device/CPrinterMarkers.h>
#include <driver/filter/device/CPrinterStatus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The markers of a 256-byte reply beginning with `text`, as the text of the scheduler's line.
std::string markersOf(const std::string& text)
{
    Bytes bytes(CPrinterStatus::kReplySize, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    CPrinterStatus status;
    EXPECT_EQ(status.Allocate(bytes.data(), std::uint32_t(bytes.size())), kDriverNoErr);
    return CPrinterMarkers::AttributeText(CPrinterMarkers::FromStatus(status));
}

// A binary reply whose only field is the ink information.
std::string binaryInk(const Bytes& ink)
{
    std::string fields = {char(0x0F), char(ink.size())};
    fields.append(ink.begin(), ink.end());
    return std::string("@BDC ST2\r\n") + char(fields.size()) + '\0' + fields;
}

} // namespace

TEST(PrinterMarkersTest, EachInkIsAMarkerAndAMultiColourCartridgeOne)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string attributes;
    } cases[] = {
        {"plain inks", binaryInk({3, 1, 0, 80, 3, 1, 40, 5, 2, 7}),
            "marker-colors=#000000,#00FFFF,#FFFF00 marker-levels=80,40,7 marker-names=\"Black\",\"Cyan\",\"Yellow\" "
            "marker-types=ink-cartridge,ink-cartridge,ink-cartridge"},
        // The demo printer's: a multi-colour cartridge (magenta at 80, light magenta at 48) and black.
        {"multi-colour cartridge last, at its lowest ink", binaryInk({3, 0x40, 2, 0x50, 0x40, 5, 0x30, 1, 3, 0x60}),
            "marker-colors=#000000,#FF00FF#FF80FF marker-levels=96,48 marker-names=\"Black\",\"Colour\" "
            "marker-types=ink-cartridge,ink-cartridge"},
        {"unknown ink and no level", binaryInk({3, 99, 0, 101}),
            "marker-colors=none marker-levels=-2 marker-names=\"Ink 99\" marker-types=ink-cartridge"},
        {"ASCII reply", "@BDC ST\r\nINK:1050,3064;",
            "marker-colors=#000000,#00FFFF marker-levels=80,100 marker-names=\"Black\",\"Cyan\" "
            "marker-types=ink-cartridge,ink-cartridge"},
        {"no ink information", std::string("@BDC ST2\r\n\x03\x00\x01\x01\x04", 15), ""},
        {"no reply", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markersOf(c.reply), c.attributes);
    }
}

TEST(PrinterMarkersTest, NamesAreQuotedForTheScheduler)
{
    EXPECT_EQ(CPrinterMarkers::AttributeText({{"Say \"hi\"\\", "none", 5}}),
        "marker-colors=none marker-levels=5 marker-names=\"Say \\\"hi\\\"\\\\\" marker-types=ink-cartridge");
}
