// The paper rectangle of the job, its upright form, the conversion size and the print margins.
#pragma once

#include <driver/utility/CCGRect.h>
#include <driver/utility/CMarginRect.h>
#include <driver/utility/DriverStatus.h>

class CCGPDFDocument;
class CPTEPrintSettings;

class CPDFPaperAndPage {
public:
    virtual ~CPDFPaperAndPage() = default;
    // Takes the media box of the document's first page as it is shown (a quarter turn by /Rotate exchanges
    // its sides); a landscape job gets its sides exchanged for the portrait rectangle. The status of a missing page or orientation is returned.
    DriverStatus OnInitialize(CPTEPrintSettings* settings, CCGPDFDocument* document);
    DriverStatus GetPaperSize(platform::graphics::Rect* rect) const
    {
        *rect = m_paper;
        return kDriverNoErr;
    }
    DriverStatus GetPortraitPaperSize(platform::graphics::Rect* rect) const
    {
        *rect = m_portrait;
        return kDriverNoErr;
    }
    // The portrait rectangle times "BorderlessScalingFactor" (only above 1.0) and "ZoomExpandRate";
    // -50 without writing the output when either is missing.
    DriverStatus GetPDFConvetPaperSize(platform::graphics::Rect* rect) const;
    // Paper minus page sides of "OriginalPaperRect" and "OriginalPageRect" (made positive), in points or,
    // with `inPixels`, times "InputResolutionH" / the base resolution.
    DriverStatus GetMargin(CMarginRect* margin, unsigned char inPixels) const;

private:
    CPTEPrintSettings* m_settings = nullptr;
    CCGPDFDocument* m_document = nullptr;
    CCGRect m_paper;
    CCGRect m_portrait;
};
