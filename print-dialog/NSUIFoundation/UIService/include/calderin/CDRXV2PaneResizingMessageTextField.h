// A message field in a pane whose height depends on the message: each refresh gives the pane the
// height its view controller computes, when that differs from the pane's own.
#pragma once

#include <calderin/CDRXV2MessageTextField.h>

class CDRXV2PaneResizingMessageTextField : public CDRXV2MessageTextField {
public:
    // A failed resize is reported and the message is then not refreshed.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
