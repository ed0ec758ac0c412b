// The optional resource plug-in bundle the driver installs beside the plug-in (path 30).
#pragma once

#include <calderin/CDRXV2CalderinBundle.h>

class CDRXV2CalderinResBundle : public CDRXV2CalderinBundle {
public:
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system) override;
};
