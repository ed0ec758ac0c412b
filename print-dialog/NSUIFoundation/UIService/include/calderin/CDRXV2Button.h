// The wrapper of a button: shows its setting's value and the state of the setting's allowed values.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2Button : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override { return updateControlDataByDataID(info); }
};
