// The wrapper of a button.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2Button : public CDRXV2Control {
};
