// The output device through which the prefilter rewrites a job: the graphics-context device drawing
// into a new PDF document in memory.
//
// One device per job; each page is begun with its own media box and may be turned by 180 degrees.
// The new document is complete only once the device has been destroyed.
#pragma once

#include "devices/PDFOutCG.h"

#include <driver/utility/CCGRect.h>

#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/Geometry.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::graphics {
class PdfDocument;
}

class CCFMutableData;

class PDFOutPDF : public PDFOutCG {
public:
    // Writes into `output` (the job's reconstructed-PDF buffer), which must outlive the device. When no
    // PDF context can be made the device has no context, draws nothing and leaves the buffer empty.
    PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
        std::vector<std::uint8_t>* output);
    // Appends the new document to the job's reconstructed-PDF data.
    PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass,
        CCFMutableData* output);
    ~PDFOutPDF() override;

    // The print-mode manager's answer whether pages are written turned by 180 degrees.
    void SetRotate180(bool rotate) { m_rotate180 = rotate; }

    void PostProcess() override;
    bool upsideDown() override { return false; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    void physicalStartPage(long page, CCGRect* mediaBox) override;
    void physicalEndPage() override;
    // Keeps the input's page to be put into the new document as it stands, in place of the current
    // (empty) device page, when the device is destroyed; false when it cannot be copied.
    bool DrawUnconvertedPage(short page) override;

    // The input's first output intent as the new document is to carry it: entries read in the order
    // subtype, condition identifier, condition, info, destination profile, up to the first one absent;
    // a profile that is no 3-component ICC space is dropped.
    struct OutputIntent {
        bool present = false;
        std::optional<std::string> subtype, identifier, condition, info;
        platform::Ref<platform::graphics::ColorSpace> profile;
        std::vector<std::uint8_t> profileData; // the profile's ICC bytes, when it is kept
    };
    static OutputIntent ReadOutputIntent(const platform::graphics::PdfDocument* document);
    // Written into the new document's catalog.
    const OutputIntent& GetOutputIntent() const { return m_outputIntent; }

    float GetFirstPageWidth() const { return m_firstWidth; }
    float GetFirstPageHeight() const { return m_firstHeight; }

private:
    // Where the new document goes: appended while it is written, then read and replaced whole when the
    // pages printed as they stand are put in.
    struct Output {
        std::function<std::size_t(const std::uint8_t*, std::size_t)> append;
        std::function<std::vector<std::uint8_t>()> read;
        std::function<void(const std::vector<std::uint8_t>&)> replace;
    };
    PDFOutPDF(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass, Output output);

    Output m_output;
    long m_pagesBegun = 0;
    platform::graphics::Rect m_devicePage;
    // The pages of the new document to take from the input (their numbers, and each as a one-page PDF).
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> m_unconverted;
    float m_firstWidth = 0;
    float m_firstHeight = 0;
    CCGRect m_pageBox;
    bool m_rotate180 = false;
    OutputIntent m_outputIntent;
};
