// Helpers of the rasterisation tests: small PDFs drawn through the platform layer, a job with print
// settings and page header, pixel access, and pumping the virtual clock while a worker waits on it.
#pragma once

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFContext.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Clock.h>
#include <platform/core/Value.h>
#include <platform/graphics/Context.h>

#include <testing/PdfFixture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace raster_test {

struct Fill {
    platform::graphics::Rect rect;
    float red, green, blue;
};

// A PDF of pages `width` x `height` points, each page painted with its list of rectangles.
inline std::vector<std::uint8_t> makePdf(float width, float height, const std::vector<std::vector<Fill>>& pages)
{
    CCGPDFContext pdf;
    EXPECT_EQ(pdf.Create(platform::graphics::Rect{0, 0, width, height}, nullptr), kDriverNoErr);
    for (const auto& fills : pages) {
        pdf.PDFBeginPage(nullptr);
        auto* context = static_cast<platform::graphics::Context*>(pdf);
        for (const auto& fill : fills) {
            context->setFillColor(fill.red, fill.green, fill.blue, 1);
            context->fillRect(fill.rect);
        }
        pdf.PDFEndPage();
    }
    EXPECT_EQ(pdf.Close(), kDriverNoErr);
    platform::Value bytes = UPlatformRef::ValueOf(pdf.GetData());
    return bytes.isData() ? bytes.asData() : std::vector<std::uint8_t>();
}

// A PDF of `pages` pages of `width` x `height` points with what a real page holds, spread across the
// page: a filled shape, an axial shading, text in a standard font, a half-transparent fill, a thin
// diagonal line and a small RGB image scaled up with interpolation. Each spans the page's height, so every
// band of a raster of the page cuts through them. The pages share their content.
inline std::vector<std::uint8_t> mixedPdf(float width, float height, int pages = 1)
{
    std::string image;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image += {char(x * 16), char(y * 16), char(255 - (x + y) * 8)};
    const auto w = [&](float f) { return std::to_string(width * f); };
    const std::string h = std::to_string(height);
    const std::string content = "q 0.9 0.2 0.1 rg " + w(0.02f) + " 0 " + w(0.16f) + " " + h + " re f Q\n"
        "q " + w(0.2f) + " 0 " + w(0.25f) + " " + h + " re W n /Sh0 sh Q\n"
        "BT /F1 " + std::to_string(height * 0.6f) + " Tf 0 0 0.6 rg " + w(0.47f) + " " + std::to_string(height * 0.2f) + " Td (Band\\351s) Tj ET\n"
        "q /GS0 gs 0 0.7 0 rg " + w(0.1f) + " " + std::to_string(height * 0.1f) + " " + w(0.6f) + " " + std::to_string(height * 0.7f) + " re f Q\n"
        "q 0.4 w 0 0 0 RG 1 1 m " + w(0.99f) + " " + std::to_string(height - 1) + " l S Q\n"
        "q " + w(0.18f) + " 0 0 " + h + " " + w(0.8f) + " 0 cm /Im0 Do Q\n";
    PdfFixture pdf;
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        const int number = 7 + page;
        kids += std::to_string(number) + " 0 R ";
        pdf.set(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + h + "] /Contents 3 0 R"
            " /Resources << /Font << /F1 4 0 R >> /Shading << /Sh0 5 0 R >> /ExtGState << /GS0 << /ca 0.5 >> >>"
            " /XObject << /Im0 6 0 R >> >> >>");
    }
    pdf.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.set(3, PdfFixture::stream(content));
    pdf.set(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.set(5, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [" + w(0.2f) + " 0 " + w(0.45f) + " " + h + "]"
        " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >>");
    pdf.set(6, PdfFixture::stream(image, "/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB"
        " /BitsPerComponent 8 /Interpolate true"));
    return pdf.bytes();
}

// A parsed document over bytes the holder keeps.
class Document {
public:
    explicit Document(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes))
    {
        EXPECT_EQ(m_provider.CreateWithData(m_bytes.data(), m_bytes.size()), kDriverNoErr);
        EXPECT_EQ(m_document.Create(m_provider), kDriverNoErr);
    }
    CCGPDFDocument* get() { return &m_document; }

private:
    std::vector<std::uint8_t> m_bytes;
    CCGDataProvider m_provider;
    CCGPDFDocument m_document;
};

// Print settings of a page of W x H pixels at 72 dpi without margins; tests change what they need.
inline platform::Value baseSettings(std::uint32_t width, std::uint32_t height)
{
    auto rect = platform::Value::array({0, 0, double(height), double(width)});
    return platform::Value::dictionary({
        {"ColorEmulation", 0},
        {"Landscape", 0},
        {"Rotate180", 0},
        {"RotateAngle", 0},
        {"BorderlessScalingFactor", 1.0},
        {"ZoomExpandRate", 1.0},
        {"InputResolutionV", 72.0},
        {"InputResolutionH", 72.0},
        {"BaseResolution", 72},
        {"OriginalPaperRect", rect},
        {"OriginalPageRect", platform::Value::array({0, 0, double(height), double(width)})},
    });
}

// A job: arguments, job options, print settings, page header and the received PDF.
class Job {
public:
    Job(std::vector<std::uint8_t> pdf, platform::Value settings, std::uint32_t width, std::uint32_t height,
        std::string options = "", std::uint32_t bitsPerColor = 8, std::string queue = "Model_7")
        : m_document(std::move(pdf)), m_queue(std::move(queue)), m_options(std::move(options))
    {
        m_argv = {m_queue.data(), m_job.data(), m_user.data(), m_title.data(), m_copies.data(), m_options.data(), nullptr};
        EXPECT_EQ(m_data.InitializeJobArguments(6, m_argv.data(), m_envp), kDriverNoErr);
        platform::print::RasterPageHeader header{};
        header.cupsWidth = width;
        header.cupsHeight = height;
        header.cupsBitsPerColor = bitsPerColor;
        CCFDictionary printSettings(UPlatformRef::Borrow(settings), 1);
        platform::Value empty = platform::Value::dictionary({});
        CCFDictionary convertOptions(UPlatformRef::Borrow(empty), 1);
        m_status = m_data.InitializePrintSetting(printSettings, convertOptions, m_document.get(), header);
    }
    CPTEDataManager* data() { return &m_data; }
    CCGPDFDocument* document() { return m_document.get(); }
    DriverStatus status() const { return m_status; }

private:
    Document m_document;
    std::string m_queue, m_job = "42", m_user = "user", m_title = "title", m_copies = "1", m_options;
    std::vector<char*> m_argv;
    char* m_envp[1] = {nullptr};
    CPTEDataManager m_data;
    DriverStatus m_status = kDriverNoErr;
};

// Advances the virtual clock in steps of `step` whenever a thread waits on it, until `done` holds.
inline void pumpUntil(platform::VirtualClock& clock, const std::function<bool()>& done,
    std::chrono::milliseconds step = std::chrono::milliseconds(5))
{
    while (!done()) {
        if (clock.waiterCount() > 0)
            clock.advance(step);
        else
            std::this_thread::yield();
    }
}

// Runs `work` on a thread of its own while the clock is pumped; returns its result.
template <class Work>
auto runPumped(platform::VirtualClock& clock, Work work) -> decltype(work())
{
    std::atomic<bool> finished{false};
    decltype(work()) result{};
    std::thread worker([&] {
        result = work();
        finished.store(true);
    });
    pumpUntil(clock, [&] { return finished.load(); });
    worker.join();
    return result;
}

struct RGBA {
    std::uint8_t r, g, b, a;
    bool operator==(const RGBA&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const RGBA& p)
{
    return out << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
inline RGBA pixelAt(const std::uint8_t* rows, std::uint32_t width, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = rows + (std::size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kBlack{0, 0, 0, 255};

} // namespace raster_test
