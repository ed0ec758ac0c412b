/*
 * Turns the raw readings of an access point into the numbers the helper reports: security from
 * flag bits, band and channel from the frequency, dBm from a percentage. Two further checks tell
 * whether the bytes of a name are ASCII or UTF-8 text, and one routine zeroes a secret. The
 * functions share no state and can be called in any order. Readings that fit no case give a
 * fallback value, not an error.
 */
#include "WiFiFacts.h"

#include <cstring>

namespace klsf {
namespace {

// This bit is tested in the point's general flags; the key management bits below are tested in
// both the WPA and the RSN flags.
constexpr std::uint32_t privacyFlag = 0x1;
constexpr std::uint32_t keyManagementPSK = 0x100;
constexpr std::uint32_t keyManagement8021X = 0x200;
constexpr std::uint32_t keyManagementSAE = 0x400;
constexpr std::uint32_t keyManagementOWE = 0x800;

} // namespace

std::int64_t securityMode(const platform::NetworkManagerClient::AccessPoint& point, std::size_t wepKeyLength)
{
    // Both sets joined pick the kind of key management, then the RSN set alone picks the
    // generation: PSK in both gives WPA2. The order matters: RSN flags 0x500 (PSK and SAE) count
    // as WPA2 Personal, since PSK is tested before SAE.
    std::uint32_t keyManagement = point.wpaFlags | point.rsnFlags;
    if (keyManagement & keyManagement8021X)
        return point.rsnFlags & keyManagement8021X ? KLSFSecurityWPA2Enterprise : KLSFSecurityWPAEnterprise;
    if (keyManagement & keyManagementPSK)
        return point.rsnFlags & keyManagementPSK ? KLSFSecurityWPA2Personal : KLSFSecurityWPAPersonal;
    if (keyManagement & (keyManagementSAE | keyManagementOWE))
        return securityOther;
    // Reached only without any of the key management bits above. A WPA network may set the privacy
    // bit too, so testing it earlier would report such a network as WEP.
    if (point.flags & privacyFlag) {
        // WEP keys: 5 or 13 characters, or 10 or 26 hexadecimal digits.
        switch (wepKeyLength) {
        case 0:
            return KLSFSecurityWEPUnknownSize;
        case 5:
        case 10:
            return KLSFSecurityWEP40;
        case 13:
        case 26:
            return KLSFSecurityWEP104;
        default:
            return KLSFSecurityWEPAnySize;
        }
    }
    return KLSFSecurityNone;
}

bool is5GHz(std::uint32_t frequencyMHz) { return frequencyMHz >= 4900 && frequencyMHz < 5925; }

int channelOf(std::uint32_t frequencyMHz)
{
    // Channel 14 lies off the 5 MHz grid of the others, so the formula below cannot give it.
    if (frequencyMHz == 2484)
        return 14;
    // 2437 gives (2437 - 2407) / 5 = 6, while 2413 leaves a remainder and ends as 0. The range
    // test comes first because the subtraction is unsigned.
    if (frequencyMHz >= 2412 && frequencyMHz <= 2472 && (frequencyMHz - 2407) % 5 == 0)
        return static_cast<int>((frequencyMHz - 2407) / 5);
    if (frequencyMHz >= 5000 && frequencyMHz < 5925 && frequencyMHz % 5 == 0)
        return static_cast<int>((frequencyMHz - 5000) / 5);
    // Channels below 5000 MHz count from 4000: 4920 gives 184.
    if (frequencyMHz >= 4910 && frequencyMHz < 5000 && frequencyMHz % 5 == 0)
        return static_cast<int>((frequencyMHz - 4000) / 5);
    return 0;
}

int rssiOf(std::uint8_t strengthPercent)
{
    // Values over 100 are capped, so 255 gives -50 like 100 does. The halving drops fractions: 75
    // gives 37 - 100 = -63.
    int percent = strengthPercent > 100 ? 100 : strengthPercent;
    return percent / 2 - 100;
}

// A NUL byte is refused although it is ASCII; an empty name passes.
bool isAscii(const std::vector<std::uint8_t>& bytes)
{
    for (std::uint8_t byte : bytes) {
        if (byte == 0 || byte > 0x7F)
            return false;
    }
    return true;
}

bool isUtf8(const std::vector<std::uint8_t>& bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t lead = bytes[i];
        std::size_t length;
        std::uint32_t code;
        if (lead == 0)
            return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // Compares what is left with what the lead byte announces, so a name cut off after 0xC3 is
        // refused before the loop reads past the end.
        if (bytes.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are no UTF-8.
        static constexpr std::uint32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach; ED A0 80 gives the
        // surrogate 0xD800; F4 90 80 80 gives 0x110000. The table is indexed by sequence length, 2
        // to 4.
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void wipe(std::string& secret)
{
    // Through a volatile pointer the writes may not be optimised away as dead stores. They must
    // come before clear(), after which size() is 0 and the loop would do nothing.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

} // namespace klsf
