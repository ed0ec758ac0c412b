// The receiver of control clicks.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

class CDRXV2Control;
class CDRXV2DataArray;

class CDRXV2EventHandler : public platform::Object {
public:
    // ControlEventMethod: the base does nothing.
    virtual OSStatus onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray);
};
