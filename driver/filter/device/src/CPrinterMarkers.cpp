// The printer's inks as CUPS markers.
#include <driver/filter/device/CPrinterMarkers.h>

#include <driver/filter/device/CInkInfomation.h>
#include <driver/filter/device/CPrinterStatus.h>

#include <driver/utility/CCFData.h>

#include <algorithm>

namespace {

constexpr unsigned char kUnifiedCartridge = 0x40;
constexpr int kUnknownLevel = -2;

struct InkName {
    unsigned char code;
    const char* name;
    const char* color;
};

// The inks by the code the printer reports.
constexpr InkName kInks[] = {
    {1, "Black", "#000000"},
    {3, "Cyan", "#00FFFF"},
    {4, "Magenta", "#FF00FF"},
    {5, "Yellow", "#FFFF00"},
    {6, "Light Cyan", "#80FFFF"},
    {7, "Light Magenta", "#FF80FF"},
    {10, "Grey", "#808080"},
    {11, "Matte Black", "#000000"},
    {12, "Red", "#FF0000"},
    {13, "Violet", "#8000FF"},
    {15, "Light Grey", "#C0C0C0"},
};

// A multi-colour cartridge names each of its inks by a colour code, which stands for the ink code of this
// table; codes above it are ink codes already.
constexpr unsigned char kColorCodeToInk[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19};

const InkName* Find(unsigned char code)
{
    for (const auto& ink : kInks)
        if (ink.code == code)
            return &ink;
    return nullptr;
}

int Level(unsigned char remaining) { return remaining > 100 ? kUnknownLevel : remaining; }

// A name as one quoted value of the options syntax the scheduler reads.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::vector<SPrinterMarker> CPrinterMarkers::FromStatus(const CPrinterStatus& status)
{
    std::vector<SPrinterMarker> markers;
    CInkInfomation ink;
    if (!status.GetInkInfomation(&ink))
        return markers;
    std::vector<CCFData> columns(std::size_t(std::max<long>(ink.GetColumnCount(), 0)));
    for (std::size_t j = 0; j < columns.size(); ++j)
        if (ink.GetAt(std::int32_t(j), &columns[j]) != kDriverNoErr)
            return markers;
    if (columns.empty())
        return markers;
    auto byteOf = [&](std::size_t column, long index) -> int {
        if (column >= columns.size() || index >= columns[column].GetLength())
            return -1;
        return columns[column].GetBytePtr()[index];
    };
    // The level is the last column of three (binary: code, colour, remaining; ASCII: two digits, level).
    const std::size_t levelColumn = columns.size() >= 3 ? 2 : columns.size();
    bool unified = false;
    SPrinterMarker cartridge{"Colour", "", kUnknownLevel};
    for (long i = 0; i < ink.GetInkCount(); ++i) {
        const int code = byteOf(0, i);
        const int remaining = byteOf(levelColumn, i);
        const int level = remaining < 0 ? kUnknownLevel : Level(std::uint8_t(remaining));
        if (code == kUnifiedCartridge) {
            const int colorCode = byteOf(1, i);
            const unsigned char inkCode = colorCode < 0 ? 0
                : colorCode < int(sizeof kColorCodeToInk) ? kColorCodeToInk[colorCode] : std::uint8_t(colorCode);
            const InkName* name = Find(inkCode);
            cartridge.color += name ? name->color : "";
            if (!unified || (level != kUnknownLevel && (cartridge.level == kUnknownLevel || level < cartridge.level)))
                cartridge.level = level;
            unified = true;
            continue;
        }
        const InkName* name = code < 0 ? nullptr : Find(std::uint8_t(code));
        markers.push_back({name ? name->name : "Ink " + std::to_string(code), name ? name->color : "none", level});
    }
    if (unified) {
        if (cartridge.color.empty())
            cartridge.color = "none";
        markers.push_back(cartridge);
    }
    return markers;
}

std::string CPrinterMarkers::AttributeText(const std::vector<SPrinterMarker>& markers)
{
    if (markers.empty())
        return {};
    std::string colors, levels, names, types;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const char* comma = i ? "," : "";
        colors += comma + markers[i].color;
        levels += comma + std::to_string(markers[i].level);
        names += comma + Quoted(markers[i].name);
        types += std::string(comma) + "ink-cartridge";
    }
    return "marker-colors=" + colors + " marker-levels=" + levels + " marker-names=" + names + " marker-types=" + types;
}
