// The Wi-Fi helper's security numbers (KLSFSecurity..., the one numbering of the Wi-Fi layer) and
// everything the engine makes of them, in one table: the number in a cableless Wi-Fi record (the
// printer's numbering), the number of the device list's current-network dictionary, and under which
// key a network's pass phrase goes to the printer. Every mapping of a helper number reads this table,
// so the cableless records, the device list and the printer's key entry cannot drift apart.
#pragma once

#include <cstdint>

enum class KLWiFiKeyKind : std::uint8_t {
    WEPKey,     // "UI.KLPC.WEPKeyInfo.WEPKey.0"
    PassPhrase, // "KLPC.00_0065.Password"
    Other,      // "KLPC.00_006C.SecurityPassword"
};

struct KLWiFiSecurityRow {
    std::int64_t helperMode;
    // The printer's numbering: 0 none, 1 WEP of 5 or 10, 2 WEP of 13 or 26, -1 and 6 WEP whose size
    // the key's length decides, 3 and 4 pass phrase, 254 unknown, 255 not supported by any printer.
    std::int32_t printerMode;
    bool unsupported;
    // The device list's number: the printer's, with a WEP of undecided size shown as what the
    // device list can offer (1 for a key of any size, 255 for one the helper could not tell).
    std::int64_t deviceListMode;
};

// The known numbers; any other number is the last row's kind (unknown, 254).
inline constexpr KLWiFiSecurityRow kKLWiFiSecurityRows[] = {
    { 0, 0, false, 0 },     // none
    { 1, -1, false, 255 },  // WEP, size unknown to the helper
    { 2, 6, false, 1 },     // WEP, size from the key's length
    { 3, 1, false, 1 },     // WEP 40-bit
    { 4, 2, false, 2 },     // WEP 104-bit
    { 5, 3, false, 3 },     // WPA personal
    { 6, 4, false, 4 },     // WPA2 personal
    { 8, 255, true, 254 },  // WPA enterprise
    { 10, 255, true, 254 }, // WPA2 enterprise
};
inline constexpr KLWiFiSecurityRow kKLWiFiSecurityUnknown = { -1, 254, false, 254 };

inline constexpr const KLWiFiSecurityRow& KLWiFiSecurityOf(std::int64_t helperMode)
{
    for (const KLWiFiSecurityRow& row : kKLWiFiSecurityRows)
        if (row.helperMode == helperMode)
            return row;
    return kKLWiFiSecurityUnknown;
}

// The key entry of a printer-numbered mode: every WEP kind (-1 included) is a WEP key.
inline constexpr KLWiFiKeyKind KLWiFiKeyKindOf(std::int32_t printerMode)
{
    switch (printerMode) {
    case -1:
    case 1:
    case 2:
    case 6:
        return KLWiFiKeyKind::WEPKey;
    case 3:
    case 4:
        return KLWiFiKeyKind::PassPhrase;
    default:
        return KLWiFiKeyKind::Other;
    }
}
