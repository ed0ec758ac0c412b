// The output device through which the prefilter rewrites a job: the graphics-context device drawing
// into a new PDF document in memory.
//
// One device per job; each page is begun with its own media box and may be turned by 180 degrees.
// The new document is complete only once the device has been destroyed.
#pragma once

#include "devices/PDFOutCG.h"

#include <driver/utility/CCGRect.h>

#include <cstdint>
#include <vector>

class PDFOutPDF : public PDFOutCG {
public:
    // Writes into `output` (the job's reconstructed-PDF buffer), which must outlive the device. When no
    // PDF context can be made the device has no context, draws nothing and leaves the buffer empty.
    PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
        std::vector<std::uint8_t>* output);
    ~PDFOutPDF() override;

    // The print-mode manager's answer whether pages are written turned by 180 degrees.
    void SetRotate180(bool rotate) { m_rotate180 = rotate; }

    void PostProcess() override;
    bool upsideDown() override { return false; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    void physicalStartPage(long page, CCGRect* mediaBox) override;
    void physicalEndPage() override;

    float GetFirstPageWidth() const { return m_firstWidth; }
    float GetFirstPageHeight() const { return m_firstHeight; }

private:
    float m_firstWidth = 0;
    float m_firstHeight = 0;
    CCGRect m_pageBox;
    bool m_rotate180 = false;
};
