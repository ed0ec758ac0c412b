// The output device that redraws interpreted pages onto a platform graphics context.
//
// Paths are rebuilt and filled, stroked or used as clips; colours become RGB; radial shadings become
// platform gradients; images are decoded to 8-bit RGB with alpha and image masks paint the fill colour.
// The context comes from a derived device (the PDF writer) or, in tests, from SetContext. Colours and
// alpha nest with the context's saved states. Pixel blocks handed to the platform stay alive until the
// page ends. Single-threaded.
#pragma once

#include "devices/PDFOut.h"

#include <platform/graphics/Context.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EmbeddedFont;
class PDFReference;
class PageController;
class PrintParameter;
class TwoPass;

class PDFOutCG : public PDFOut {
public:
    // Pass-mode word 3 bit: the page's first white rectangle fill is not painted.
    static constexpr unsigned kObjectDistinction = 0x8;

    PDFOutCG(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass);
    ~PDFOutCG() override;

    void SetContext(platform::Ref<platform::graphics::Context> context) { m_context = std::move(context); }
    platform::graphics::Context* GetContext() const { return m_context.get(); }
    // The rewrite's pass-mode word 3, read by fill and drawImage.
    void SetPassMode3(unsigned word) { m_passMode3 = word; }

    void PreProcess() override;
    void PostProcess() override;
    bool upsideDown() override { return false; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    void setDefaultCTM(const double* ctm) override;
    void physicalStartPage(long, CCGRect*) override {}
    void physicalEndPage() override;
    void startPage(int page, GfxState* state) override;
    void endPage() override;
    void saveState(GfxState*) override;
    void restoreState(GfxState*) override;
    void updateCTM(GfxState*, double a, double b, double c, double d, double e, double f) override;
    void updateLineDash(GfxState* state) override;
    void updateFlatness(GfxState* state) override;
    void updateLineJoin(GfxState* state) override;
    void updateLineCap(GfxState* state) override;
    void updateMiterLimit(GfxState* state) override;
    void updateLineWidth(GfxState* state) override;
    void updateFillColor(GfxState* state) override;
    void updateStrokeColor(GfxState* state) override;
    void updateFillOpacity(GfxState* state) override;
    void updateStrokeOpacity(GfxState* state) override;
    void updateBlendMode(GfxState* state) override;
    void beginTransparencyGroup(GfxState*) override;
    void endTransparencyGroup(GfxState*) override;
    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void doRadialShading(GfxState* state, GfxRadialShading* shading) override;
    // 0, or kFatalTextError for a font the device cannot draw (no embedded program).
    int drawString(GfxState* state, GString* text) override;
    void drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int width, int height, bool invert,
        bool inlineImage) override;
    void drawImage(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
        GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind) override;
    void SetNextClip() override;
    bool isSupportRotate() override { return true; }

    enum PathKind { kStrokePath = 0, kFillPath = 1, kClipPath = 2 };
    // Rebuilds the state's path on the context; a closed five-point subpath that is an axis-aligned
    // rectangle becomes a rectangle (and, when its first edge is horizontal, the last rectangle).
    void DoPath(GfxState* state, PathKind kind);
    // 101 when the photo passes left no enhanced image for this image, else 0.
    int DoDrawImageGlint(GfxState* state, int* maskColors, int kind);
    void DiscardAllImage();
    // A page is drawn into a group first, so that a page whose interpretation fails can be thrown away
    // whole and printed from the unconverted data instead.
    void BeginPageAttempt();
    void EndPageAttempt(bool keep);
    // Prints the input's page as it stands in place of the current one; false when it cannot.
    virtual bool DrawUnconvertedPage(short) { return false; }

    // The platform blend mode number of a graphics-state blend mode.
    static int platformBlendMode(int stateMode);
    // The rectangle the last path conversion recognised (x, y, width, height; width 0 when none).
    const double* GetLastRect() const { return m_lastRect; }
    std::uint64_t GetImageCount() const { return m_imageCount; }

protected:
    PDFReference* m_document;
    PrintParameter* m_parameters;
    PageController* m_pages;
    TwoPass* m_twoPass;
    std::unique_ptr<EmbeddedFont> m_embeddedFonts;
    platform::Ref<platform::graphics::Context> m_context;

private:
    struct Paint {
        double fill[3] = {0, 0, 0};
        double stroke[3] = {0, 0, 0};
        double alpha = 1;
    };
    void save();
    void restore();
    void unwindTo(std::size_t depth);
    // Runs the drawing; when it raises, the states it saved are restored before the error goes on.
    void unwinding(const std::function<void()>& body);
    void radialShadingBody(GfxRadialShading* shading);
    void drawImageMaskBody(GfxState* state, Object* xObject, PDFStream* stream, int width, int height, bool invert,
        bool inlineImage);
    void drawImageBody(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
        GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind);
    void setAlpha(double alpha) { m_paint.alpha = alpha; }
    void paintPath(GfxState* state, bool strokeIt, bool evenOdd);
    std::uint8_t* newImageBlock(std::size_t size);
    void drawWithAlpha(const std::function<void()>& draw);

    unsigned m_passMode3 = 0;
    bool m_inGroup = false;
    double m_groupAlpha = 1.0;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_imageBlocks;
    std::uint64_t m_imageCount = 0; // drawImage calls on the current page
    std::vector<std::uint8_t> m_softMask;
    bool m_hasSoftMask = false;
    double m_lastRect[4] = {};
    bool m_firstFillPending = false;
    // The saved-state depth at which each open transparency group began.
    std::vector<std::size_t> m_groupFloors;
    // The saved-state depth of the open page attempt's group.
    std::optional<std::size_t> m_attemptFloor;
    Paint m_paint;
    std::vector<Paint> m_saved;
};
