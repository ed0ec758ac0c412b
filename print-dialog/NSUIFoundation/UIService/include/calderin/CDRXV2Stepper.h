// The wrapper of a stepper (little arrows), which may drive a linked text field.
#pragma once

#include <calderin/CDRXV2LinkedTextFieldControl.h>

class CDRXV2Stepper : public CDRXV2LinkedTextFieldControl {
};
