// The writer of the job's CUPS options: announces the current choice of every driver option to the
// dialog and derives the job keys that depend on several settings (double-sided mode, borderless
// scaling, page rotation for binding, the roll-banner paper source, the address-book orientation fix).
// The two sync events always answer 0; the print event stops at its first failure. Main thread only.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PMPrintSettings;

class CDRXV2CUPSOptionManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // Events
    OSStatus onDidSyncDataFromPrintSession();
    OSStatus updateCUPSStandardKeys();
    OSStatus onWillPrint();

    // UpdateCUPSOptionMethod. An option whose choice cannot be read is not announced (and is no failure).
    OSStatus updateCUPSPPDOption(std::string_view key);
    OSStatus updateCUPSPPDOptions();
    OSStatus updateDuplexingKey();
    OSStatus updateHandOffColorSpaceKey();
    OSStatus updateCUPSBorderlessScalingFactorKey();
    OSStatus updateOrientationRequestedKeyForAddressBookApp();
    OSStatus updateOrientationRequestedKey();
    OSStatus setPaperSourceIsBannerKey();
    // ChangePPDOptionMethod: tells the dialog; its answer is not examined.
    OSStatus onSetCUPSPPDOption(std::string_view key, std::string_view choice);

    // 1 to 3, 2 to 4, 3 to 1, 4 to 2; other values unchanged.
    static std::uint16_t rotate180(std::uint16_t orientation);

private:
    CDRXV2PMPrintSettings& printSettings() const;
};
