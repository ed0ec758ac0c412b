// Pages of small PDFs interpreted into the graphics-context device over a 200 x 100 pixel bitmap (one
// pixel per point, the page's origin at the bottom left), and the pixels read back.
#pragma once

#include <testing/PdfFixture.h>

#include "devices/PDFOutCG.h"
#include "interpreter/Gfx.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorProfile.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class DevicePage {
public:
    static constexpr int width = 200, height = 100;

    // Object 3 is the page, 4 its content, 10, 11 ... the extra bodies.
    // With `colorManaged`, the bitmap is in sRGB and images tagged with a profile are matched into it.
    explicit DevicePage(const std::string& content, const std::string& resources = "<< >>",
        const std::vector<std::string>& extra = {}, TwoPass* twoPass = nullptr, bool colorManaged = false)
    {
        m_fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        m_fixture.set(3, "<< /Type /Page /MediaBox [0 0 200 100] /Contents 4 0 R /Resources " + resources + " >>");
        m_fixture.set(4, PdfFixture::stream(content));
        for (std::size_t i = 0; i < extra.size(); ++i)
            m_fixture.set(int(i) + 10, extra[i]);
        m_document = m_fixture.open();
        m_reference = std::make_unique<PDFReference>(nullptr, m_document.get());
        device = std::make_unique<PDFOutCG>(m_reference.get(), nullptr, nullptr, twoPass);
        m_pixels.assign(std::size_t(width) * height * 4, 0);
        auto bitmap = platform::graphics::BitmapContext::create(m_pixels.data(), width, height, 8, width * 4,
            colorManaged ? platform::graphics::ColorSpace::withProfile(platform::graphics::ColorProfile::sRGB())
                         : platform::graphics::ColorSpace::deviceRGB(),
            std::uint32_t(platform::graphics::AlphaInfo::PremultipliedFirst) | platform::graphics::ByteOrder::Little32);
        EXPECT_TRUE(bitmap.hasValue());
        m_context = *bitmap;
        background(255, 255, 255);
        device->SetContext(m_context);
    }

    void background(int r, int g, int b)
    {
        m_context->setFillColor(r / 255.f, g / 255.f, b / 255.f, 1);
        m_context->fillRect({0, 0, float(width), float(height)});
    }

    // Interprets the page; true when the page did not fail.
    bool run()
    {
        PDFPage* page = m_reference->GetCatalog()->GetPage(1);
        Gfx gfx(device.get(), page, nullptr, 1, nullptr);
        gfx.display(page->GetContents(), 0);
        device->physicalEndPage();
        return !gfx.IsFatalError();
    }

    // The pixel at (x, y) in page points, y counted from the bottom.
    Rgb at(int x, int y) const
    {
        const std::uint8_t* p = &m_pixels[(std::size_t(height - 1 - y) * width + std::size_t(x)) * 4];
        return {p[2], p[1], p[0]};
    }

private:
    PdfFixture m_fixture;
    platform::Ref<platform::graphics::PdfDocument> m_document;
    std::unique_ptr<PDFReference> m_reference;
    std::vector<std::uint8_t> m_pixels;
    platform::Ref<platform::graphics::BitmapContext> m_context;

public:
    // Last, so that it goes before the document and the pixels it draws on.
    std::unique_ptr<PDFOutCG> device;
};
