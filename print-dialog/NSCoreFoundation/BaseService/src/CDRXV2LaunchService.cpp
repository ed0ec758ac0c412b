#include <calderin/CDRXV2LaunchService.h>

#include <platform/core/Bundle.h>
#include <platform/core/TestHook.h>
#include <platform/ui/Workspace.h>

#include <array>
#include <cstring>

namespace {

// Unicode code points of Mac Roman 0x80 to 0xFF.
constexpr std::array<char32_t, 128> macRomanHigh = {
    0x00C4,
    0x00C5,
    0x00C7,
    0x00C9,
    0x00D1,
    0x00D6,
    0x00DC,
    0x00E1,
    0x00E0,
    0x00E2,
    0x00E4,
    0x00E3,
    0x00E5,
    0x00E7,
    0x00E9,
    0x00E8,
    0x00EA,
    0x00EB,
    0x00ED,
    0x00EC,
    0x00EE,
    0x00EF,
    0x00F1,
    0x00F3,
    0x00F2,
    0x00F4,
    0x00F6,
    0x00F5,
    0x00FA,
    0x00F9,
    0x00FB,
    0x00FC,
    0x2020,
    0x00B0,
    0x00A2,
    0x00A3,
    0x00A7,
    0x2022,
    0x00B6,
    0x00DF,
    0x00AE,
    0x00A9,
    0x2122,
    0x00B4,
    0x00A8,
    0x2260,
    0x00C6,
    0x00D8,
    0x221E,
    0x00B1,
    0x2264,
    0x2265,
    0x00A5,
    0x00B5,
    0x2202,
    0x2211,
    0x220F,
    0x03C0,
    0x222B,
    0x00AA,
    0x00BA,
    0x03A9,
    0x00E6,
    0x00F8,
    0x00BF,
    0x00A1,
    0x00AC,
    0x221A,
    0x0192,
    0x2248,
    0x2206,
    0x00AB,
    0x00BB,
    0x2026,
    0x00A0,
    0x00C0,
    0x00C3,
    0x00D5,
    0x0152,
    0x0153,
    0x2013,
    0x2014,
    0x201C,
    0x201D,
    0x2018,
    0x2019,
    0x00F7,
    0x25CA,
    0x00FF,
    0x0178,
    0x2044,
    0x20AC,
    0x2039,
    0x203A,
    0xFB01,
    0xFB02,
    0x2021,
    0x00B7,
    0x201A,
    0x201E,
    0x2030,
    0x00C2,
    0x00CA,
    0x00C1,
    0x00CB,
    0x00C8,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00CC,
    0x00D3,
    0x00D4,
    0xF8FF,
    0x00D2,
    0x00DA,
    0x00DB,
    0x00D9,
    0x0131,
    0x02C6,
    0x02DC,
    0x00AF,
    0x02D8,
    0x02D9,
    0x02DA,
    0x00B8,
    0x02DD,
    0x02DB,
    0x02C7,
};

// The next code point of UTF-8 text; nullopt for a broken sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos)
{
    auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || pos + length > text.size())
        return std::nullopt;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        auto byte = static_cast<unsigned char>(text[pos + k]);
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (byte & 0x3F);
    }
    pos += length;
    return cp;
}

bool defaultLaunch(const std::string& bundleIdentifier, const CDRXV2AEDescriptor*)
{
    if (!platform::Bundle::withIdentifier(bundleIdentifier))
        return false;
    return platform::ui::Workspace::shared().launchApplication(bundleIdentifier);
}

} // namespace

std::optional<CDRXV2AEDescriptor> CDRXV2AEDescriptor::cString(std::string_view utf8)
{
    CDRXV2AEDescriptor descriptor { typeCString, {}, {} };
    for (std::size_t pos = 0; pos < utf8.size();) {
        auto cp = nextCodePoint(utf8, pos);
        if (!cp || *cp == 0)
            return std::nullopt;
        if (*cp < 0x80) {
            descriptor.bytes.push_back(static_cast<std::uint8_t>(*cp));
            continue;
        }
        std::size_t index = 0;
        while (index < macRomanHigh.size() && macRomanHigh[index] != *cp)
            ++index;
        if (index == macRomanHigh.size())
            return std::nullopt;
        descriptor.bytes.push_back(static_cast<std::uint8_t>(0x80 + index));
    }
    descriptor.bytes.push_back(0);
    return descriptor;
}

CDRXV2AEDescriptor CDRXV2AEDescriptor::magnitude(std::uint32_t value)
{
    CDRXV2AEDescriptor descriptor { typeMagnitude, std::vector<std::uint8_t>(sizeof value), {} };
    std::memcpy(descriptor.bytes.data(), &value, sizeof value);
    return descriptor;
}

OSStatus CDRXV2LaunchService::launchApp(const std::string& bundleIdentifier, const CDRXV2AEDescriptor* descriptor)
{
    return drxStatus([&] {
        auto launcher = platform::TestHook<CDRXV2Launcher>::current();
        const bool launched
            = launcher ? launcher->launch(bundleIdentifier, descriptor) : defaultLaunch(bundleIdentifier, descriptor);
        DRX_REQUIRE(launched, kDRXParamErr);
    });
}
