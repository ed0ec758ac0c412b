// The caption of the purpose's colour mode on the large-format print-setting pane: the current "Ink_"
// choice, always shown and enabled however many choices the driver allows.
#pragma once

#include <calderin/CDRXV2TextField.h>

class CDRXV2LFPPurposeSettingColorStaticTextField : public CDRXV2TextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
