// Brings every sheet into portrait orientation and applies the 180-degree turn.
#pragma once

#include <driver/filter/pipeline/CPDFDocumentConverter.h>

class CPDFDocumentConvertOrientation : public CPDFDocumentConverter {
public:
    DriverStatus GetPaperSize(Rect* paper) override;
    DriverStatus GetRotateAngle(long* angle) override;
    DriverStatus GetDebugPDFDocumentName(CCFString* name) override;
};
