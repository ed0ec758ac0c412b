// The converter a prefilter handle points at.
#pragma once

#include "interface/CPDFtoPDF.h"

class CNVPDFtoPDF : public CPDFtoPDF {
public:
    ~CNVPDFtoPDF() override = default;
    // The reconstructed PDF (a platform data reference the handle keeps owning); -108 without one.
    DriverStatus GetPDFData(const void** data) const;
};
