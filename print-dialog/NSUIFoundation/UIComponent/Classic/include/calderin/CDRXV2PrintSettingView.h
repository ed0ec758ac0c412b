// The classic print-setting pane's root view in its layout file.
#pragma once

#include <calderin/CDRXV2PDEView.h>

class CDRXV2PrintSettingView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};
