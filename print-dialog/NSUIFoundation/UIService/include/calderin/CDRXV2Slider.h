// The wrapper of a slider, which may drive a linked text field.
#pragma once

#include <calderin/CDRXV2LinkedTextFieldControl.h>

class CDRXV2Slider : public CDRXV2LinkedTextFieldControl {
};
