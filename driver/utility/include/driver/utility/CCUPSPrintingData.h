// The job options as one dictionary of typed values.
#pragma once

#include <driver/utility/CCFMutableDictionary.h>

class CCUPSPrintingData : public CCFMutableDictionary {};
