// The wrapper of a matrix of cells whose tags carry setting values.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2Matrix : public CDRXV2Control {
};
