// The pass-one device.
#include "photo/PDFOutPassOne.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxState.h"
#include "interface/CPassManager.h"
#include "interface/CPrintModeManager.h"
#include "interface/PrintParameter.h"
#include "pdf/ImageStream.h"
#include "pdf/PDFStream.h"
#include "photo/TwoPass.h"

#include <driver/utility/CException.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace {

// The largest image whose pixels pass one decodes (the platform draws no larger one either).
constexpr std::uint64_t kMaxPixels = 1ull << 28;

FPoint transformed(const double* m, double x, double y) { return FPoint{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]}; }

// The bound of the corners, flipped to a downward y from the page top and scaled to output pixels.
FRect deviceRect(const FRectangleVertex& corners, double pageHeight, double h, double v)
{
    FRect bound;
    GetBoundRect(corners, false, &bound);
    return FRect{bound.x0 * h / 72, (pageHeight - bound.y0) * v / 72, bound.x1 * h / 72, (pageHeight - bound.y1) * v / 72};
}

FPoint rotated(FPoint p, double radians)
{
    return FPoint{p.x * std::cos(radians) - p.y * std::sin(radians), p.x * std::sin(radians) + p.y * std::cos(radians)};
}

std::uint8_t byteOf(int component) { return std::uint8_t(std::clamp((component * 255 + 32768) >> 16, 0, 255)); }

} // namespace

PDFOutPassOne::PDFOutPassOne(PrintParameter* parameters, TwoPass* twoPass) : m_parameters(parameters), m_twoPass(twoPass) {}

PDFOutPassOne::~PDFOutPassOne()
{
    CPassManager* passes = m_parameters ? m_parameters->GetPassManager() : nullptr;
    if (!passes || !m_twoPass)
        return;
    const auto word2 = std::uint32_t(passes->GetNPassMode(2));
    if (!(word2 & (CPassManager::kGlint | CPassManager::kRedEye)) || m_twoPass->IsStopped())
        return;
    m_twoPass->PMRestructImageGroup();
    m_twoPass->RecalcSrcRect();
    if (word2 & CPassManager::kRedEye)
        m_twoPass->ProcessRedEye(m_parameters);
    if (word2 & CPassManager::kGlint)
        m_twoPass->ProcessGlint(m_parameters);
}

void PDFOutPassOne::drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
    bool invert, bool inlineImage)
{
    // Nothing is collected; the base still consumes an inline image's data.
    PDFOut::drawImageMask(state, xObject, stream, width, height, invert, inlineImage);
}

void PDFOutPassOne::drawImage(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
    GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind)
{
    m_twoPass->CountImage();
    if (inlineImage || width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxPixels) {
        PDFOut::drawImage(state, xObject, stream, width, height, colorMap, maskColors, inlineImage, kind);
        return;
    }
    if (m_twoPass->isGlintDataCheck(width, height, colorMap, state, stream, maskColors, kind, 0, 0))
        DoProcessGlintPreSampling(state, stream, width, height, colorMap);
}

void PDFOutPassOne::DoProcessGlintPreSampling(GfxState* state, PDFStream* stream, int width, int height,
    GfxImageColorMap* colorMap)
{
    const double* ctm = state->getCTM();
    FRectangleVertex corners {transformed(ctm, 0, 0), transformed(ctm, 0, 1), transformed(ctm, 1, 0), transformed(ctm, 1, 1)};
    std::int32_t h = 72, v = 72;
    if (CPrintModeManager* modes = m_parameters->GetPrintModeManager())
        modes->GetInputResolution(&h, &v);
    if (h <= 0 || v <= 0)
        h = v = 72;
    const double pageHeight = state->getPageHeight();
    PMSampInfoRecord record {};
    record.deviceBox = deviceRect(corners, pageHeight, h, v);
    record.unrotatedRect = record.deviceBox;
    if (ctm[1] != 0 || ctm[2] != 0) {
        const double t = std::hypot(corners.p2.x - corners.p0.x, corners.p2.y - corners.p0.y);
        const double m = std::hypot(corners.p1.x - corners.p0.x, corners.p1.y - corners.p0.y);
        double a = ctm[0], b = ctm[1];
        if (t != 0 && m != 0) {
            a /= t;
            b /= t;
        }
        const double ax = std::acos(std::clamp(a, -1.0, 1.0)), ay = std::asin(std::clamp(b, -1.0, 1.0));
        record.angleX = ax * 180 / std::numbers::pi;
        record.angleY = ay * 180 / std::numbers::pi;
        const double turn = ay < 0 ? ax : -ax;
        FRectangleVertex back {rotated(corners.p0, turn), rotated(corners.p1, turn), rotated(corners.p2, turn),
            rotated(corners.p3, turn)};
        record.unrotatedRect = deviceRect(back, pageHeight, h, v);
    }
    const float w = GetFRectWidth(&record.unrotatedRect), hh = GetFRectHeight(&record.unrotatedRect);
    if (w != 0 && hh != 0) {
        record.sourceRect.x0 = width * record.unrotatedRect.x0 / w;
        record.sourceRect.y0 = height * record.unrotatedRect.y0 / hh;
        record.sourceRect.x1 = record.sourceRect.x0 + width;
        record.sourceRect.y1 = record.sourceRect.y0 + height;
    }
    record.bitmap = _StrBitmapInfo {width, height, 24, 4, width * 3, {0, 0, 0}};
    record.pixels = GetRGBImage(stream, colorMap, width, height);
    record.colorSpace = 1;
    record.softMask = m_twoPass->GetSoftMaskFlag();
    m_twoPass->ProcessGlintPreSampling(&record);
}

std::uint8_t* PDFOutPassOne::GetRGBImage(PDFStream* stream, GfxImageColorMap* colorMap, int width, int height)
{
    if (!stream || !colorMap || width <= 0 || height <= 0)
        return nullptr;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    auto* out = static_cast<std::uint8_t*>(std::calloc(pixels, 3));
    if (!out)
        return nullptr;
    try {
        const GfxColorSpaceMode mode = colorMap->getColorSpace()->getMode();
        if ((mode == csDeviceRGB || mode == csICCBased) && colorMap->getBits() == 8) {
            stream->reset();
            const std::uint8_t* bytes = stream->GetBytePtr();
            const int perPixel = stream->IsImageFormatConverted() ? stream->GetBytesPerPixel() : colorMap->getNumPixelComps();
            if (bytes && perPixel >= 1 && std::uint64_t(stream->GetLength()) >= std::uint64_t(pixels) * std::uint64_t(perPixel)) {
                for (int row = 0; row < height; ++row) {
                    std::uint8_t* line = out + std::size_t(height - 1 - row) * std::size_t(width) * 3;
                    for (int x = 0; x < width; ++x) {
                        const std::uint8_t* p = bytes + (std::size_t(row) * std::size_t(width) + std::size_t(x)) * std::size_t(perPixel);
                        line[3 * x] = p[0];
                        line[3 * x + 1] = perPixel >= 3 ? p[1] : p[0];
                        line[3 * x + 2] = perPixel >= 3 ? p[2] : p[0];
                    }
                }
                stream->close();
                return out;
            }
            stream->close();
        }
        ImageStream image(stream, width, colorMap->getNumPixelComps(), colorMap->getBits());
        image.Reset();
        std::uint8_t pixel[gfxColorMaxComps] = {};
        for (int row = 0; row < height; ++row) {
            std::uint8_t* line = out + std::size_t(height - 1 - row) * std::size_t(width) * 3;
            for (int x = 0; x < width; ++x) {
                if (!image.GetPixel(pixel))
                    std::memset(pixel, 0, sizeof pixel);
                GfxRGB rgb {0, 0, 0};
                colorMap->getRGB(pixel, &rgb);
                line[3 * x] = byteOf(rgb.r);
                line[3 * x + 1] = byteOf(rgb.g);
                line[3 * x + 2] = byteOf(rgb.b);
            }
        }
        stream->close();
    } catch (...) {
        std::free(out);
        return nullptr;
    }
    return out;
}
