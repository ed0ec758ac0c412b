// The margin alert of borderless printing: the message of its setting ("ExMgnAlK"), hidden while that is 0,
// and enabled only while the paper source expands the page on its own. The large-format panes show it too.
#pragma once

#include <calderin/CDRXV2MessageTextField.h>

class CDRXV2MarginAlertTextField : public CDRXV2MessageTextField {
public:
    // -50 when the paper source cannot be read.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
