// Driver settings a photo application hands over inside the print settings: "NVIJPrinterPreset" lists
// the print-settings keys of the preset, comma-separated; each holds a choice of the option whose PPD
// option key is the listed key with its spaces turned into "_". The preset is applied over the driver's
// defaults once: the marker is then emptied. A failed application leaves the marker for the next sync.
// Every status operation answers 0 or -50. Main thread only.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

#include <platform/core/Value.h>

#include <string_view>

class CDRXV2iPhotoPreset : public CDRXV2SettingsHelper {
public:
    static constexpr const char* kPresetKey = "NVIJPrinterPreset";

    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // LoadiPhotoPresetMethod
    bool isNeedToLoadiPhotoPreset();
    OSStatus loadiPhotoPresetData();
    // The marker split at ","; the array is left as it was without a marker.
    OSStatus getiPhotoPresetOptionsArray(platform::Value& outArray);
    OSStatus setupDefaultData();
    // Options the settings model loads from the print settings, but never the paper size, page region,
    // paper source or feed source.
    bool isNeedDataToSetupDefaultForiPhotoPreset(std::string_view key);
    OSStatus clearNeedToLoadiPhotoPresetKey();
};
