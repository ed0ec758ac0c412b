// The extension-setting pane. For a mini photo printer its automatic set-up summary names the red-eye
// correction ("REye").
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2ExtensionSettingPanelObject : public CDRXV2PDEPanelObject {
public:
    // -50 and no dictionary for another printer kind, or when the printer offers none of the list.
    OSStatus getAutoSetupSummaryInfoDictionary(platform::Value& outSummary) override;
};
