// The wrapper of an editable text field.
#pragma once

#include <calderin/CDRXV2TextField.h>

class CDRXV2EditTextField : public CDRXV2TextField {
};
