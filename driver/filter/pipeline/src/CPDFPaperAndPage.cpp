// The paper rectangle of the job, its upright form, the conversion size and the print margins.
#include <driver/filter/pipeline/CPDFPaperAndPage.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFPage.h>

DriverStatus CPDFPaperAndPage::OnInitialize(CPTEPrintSettings* settings, CCGPDFDocument* document)
{
    m_settings = settings;
    m_document = document;
    CCGPDFPage first;
    DriverStatus status = document ? document->GetPDFPage(1, &first) : kDriverMemFullErr;
    if (status == kDriverNoErr && !first.IsValid())
        status = kDriverMemFullErr;
    if (status != kDriverNoErr)
        return status;
    first.GetMediaBoxRect(&m_paper);
    // The scheduler lays a landscape or n-up sheet out as a landscape media box turned a quarter by
    // /Rotate: the paper is the sheet as it prints, its sides exchanged.
    if (const platform::graphics::PdfPage* page = first; page && page->rotation() % 180 != 0)
        m_paper = CCGRect(m_paper.y, m_paper.x, m_paper.height, m_paper.width);
    // Every cell and scale of the job divides by the paper's sides.
    if (!(m_paper.width > 0) || !(m_paper.height > 0))
        return kDriverParamErr;
    long orientation = 0;
    status = settings->GetLayout()->GetOrientation(&orientation);
    if (status != kDriverNoErr)
        return status;
    m_portrait = m_paper;
    if (orientation == CPDFLayout::kLandscape || orientation == CPDFLayout::kLandscape180)
        m_portrait = CCGRect(m_paper.y, m_paper.x, m_paper.height, m_paper.width);
    return kDriverNoErr;
}

DriverStatus CPDFPaperAndPage::GetPDFConvetPaperSize(platform::graphics::Rect* rect) const
{
    double borderless = 0, zoom = 0;
    DriverStatus status = m_settings->GetSetting("BorderlessScalingFactor", &borderless);
    if (status == kDriverNoErr)
        status = m_settings->GetSetting("ZoomExpandRate", &zoom);
    if (status != kDriverNoErr)
        return status;
    CCGRect size = m_portrait;
    if (borderless > 1.0)
        size.RatioRect(borderless, borderless);
    size.RatioRect(zoom, zoom);
    *rect = size;
    return kDriverNoErr;
}

DriverStatus CPDFPaperAndPage::GetMargin(CMarginRect* margin, unsigned char inPixels) const
{
    PMRect paper, page;
    DriverStatus status = m_settings->GetSetting("OriginalPaperRect", &paper);
    if (status == kDriverNoErr)
        status = m_settings->GetSetting("OriginalPageRect", &page);
    if (status != kDriverNoErr)
        return status;
    CMarginRect result;
    result.SetMarginWithDifferenceRect(paper, page, 1);
    if (inPixels) {
        double horizontal = 0;
        status = m_settings->GetSetting("InputResolutionH", &horizontal);
        if (status != kDriverNoErr)
            return status;
        unsigned long base = CPDFResolution::kDefaultBaseResolution;
        m_settings->GetResolution()->GetDriverBaseResolution(&base);
        double factor = horizontal / double(base);
        result.RatioRect(factor, factor);
    }
    *margin = result;
    return kDriverNoErr;
}
