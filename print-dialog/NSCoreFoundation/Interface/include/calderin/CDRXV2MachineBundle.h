// The optional machine bundle of the printer model in the driver's "Machine" folder (path 31).
#pragma once

#include <calderin/CDRXV2CalderinBundle.h>

class CDRXV2MachineBundle : public CDRXV2CalderinBundle {
public:
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system) override;
};
