// A button that puts settings back to their defaults and refreshes the pane for every setting that changed,
// as a click of its own. The paper-configuration pane's button restores the driver defaults; the tone
// circle's restores the ZELO defaults.
#pragma once

#include <calderin/CDRXV2Button.h>

class CDRXV2DefaultButton : public CDRXV2Button {
public:
    // The kind the paper-configuration pane's button restores.
    static constexpr std::int32_t kDriverDefaults = 1;
    // The ZELO tone circle's defaults.
    static constexpr std::int32_t kZELODefaults = 2;

    using CDRXV2Control::onClicked;
    // Restores the driver defaults.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    // -50 for a kind other than the two above; then nothing is written or refreshed.
    OSStatus setDefaultValue(std::int32_t kind);
};
