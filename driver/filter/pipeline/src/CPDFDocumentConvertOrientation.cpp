// Every sheet upright on portrait paper, turned by 180 degrees when asked.
#include <driver/filter/pipeline/CPDFDocumentConvertOrientation.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFString.h>

// Supplies the portrait paper size and the angle at which pages are placed on it, so landscape
// pages are turned to fit rather than given landscape paper.
DriverStatus CPDFDocumentConvertOrientation::GetPaperSize(Rect* paper)
{
    return GetPaperAndPage()->GetPortraitPaperSize(paper);
}

DriverStatus CPDFDocumentConvertOrientation::GetRotateAngle(long* angle)
{
    long orientation = 0;
    DriverStatus status = m_layout->GetOrientation(&orientation);
    if (status != kDriverNoErr)
        return status;
    // When the prefilter has already turned the pages by 180 degrees, that half turn is left out:
    // landscape 180 goes from 90 to -90, and portrait 180 from 180 to 0.
    switch (orientation) {
    case CPDFLayout::kLandscape: *angle = -90; break;
    case CPDFLayout::kLandscape180: *angle = m_pagesTurned ? -90 : 90; break;
    case CPDFLayout::kPortrait180: *angle = m_pagesTurned ? 0 : 180; break;
    default: *angle = 0; break;
    }
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConvertOrientation::GetDebugPDFDocumentName(CCFString* name)
{
    return name->Create("Debug_OrientationCreatePDFDocument.pdf");
}
