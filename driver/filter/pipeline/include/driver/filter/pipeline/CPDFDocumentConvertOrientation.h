// Brings every sheet into portrait orientation and applies the 180-degree turn.
#pragma once

#include <driver/filter/pipeline/CPDFDocumentConverter.h>

class CPDFDocumentConvertOrientation : public CPDFDocumentConverter {
public:
    // The prefilter has turned the pages by 180 degrees already: only the quarter turn is left to do.
    void SetPagesTurned(bool turned) { m_pagesTurned = turned; }

    DriverStatus GetPaperSize(Rect* paper) override;
    DriverStatus GetRotateAngle(long* angle) override;
    DriverStatus GetDebugPDFDocumentName(CCFString* name) override;

private:
    bool m_pagesTurned = false;
};
