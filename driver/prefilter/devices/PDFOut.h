// The output-device protocol of the prefilter's content interpreter.
//
// The interpreter keeps the graphics state and calls a device for every change of state and every
// drawing operation; it never draws itself. Every operation but the three questions has a default that
// does nothing, so a device overrides only what it needs. A device is used by one thread.
#pragma once

#include "pdf/Object.h"

class CCGRect;
class GfxImageColorMap;
class GfxRadialShading;
class GfxState;
class GString;
class PDFStream;

class PDFOut {
public:
    // drawString's answer when the device cannot go on drawing text.
    static constexpr int kFatalTextError = -33;

    PDFOut() = default;
    virtual ~PDFOut() = default;
    PDFOut(const PDFOut&) = delete;
    PDFOut& operator=(const PDFOut&) = delete;

    virtual void PreProcess() {}
    virtual void PostProcess() {}
    virtual void DummyPageProcess(bool) {}
    // Whether the device's y axis points down.
    virtual bool upsideDown() = 0;
    // Whether text goes to drawChar one character at a time rather than to drawString.
    virtual bool useDrawChar() = 0;
    // Whether the interpreter runs Type 3 glyph procedures itself.
    virtual bool interpretType3Chars() = 0;
    virtual bool needNonText() { return true; }
    // Stores the matrix and its inverse; a singular matrix is not tested for.
    virtual void setDefaultCTM(const double* ctm);
    virtual void physicalStartPage(long, CCGRect*) {}
    virtual void physicalEndPage() {}
    virtual void startPage(int, GfxState*) {}
    virtual void endPage() {}
    virtual void dump() {}
    virtual void saveState(GfxState*) {}
    virtual void restoreState(GfxState*) {}
    // The nine line, colour and font updates, in that order.
    virtual void updateAll(GfxState* state);
    virtual void updateCTM(GfxState*, double, double, double, double, double, double) {}
    virtual void updateLineDash(GfxState*) {}
    virtual void updateFlatness(GfxState*) {}
    virtual void updateLineJoin(GfxState*) {}
    virtual void updateLineCap(GfxState*) {}
    virtual void updateMiterLimit(GfxState*) {}
    virtual void updateLineWidth(GfxState*) {}
    virtual void updateFillColor(GfxState*) {}
    virtual void updateStrokeColor(GfxState*) {}
    virtual void updateFillOpacity(GfxState*) {}
    virtual void updateStrokeOpacity(GfxState*) {}
    virtual void updateBlendMode(GfxState*) {}
    virtual void beginTransparencyGroup(GfxState*) {}
    virtual void endTransparencyGroup(GfxState*) {}
    virtual void updateFont(GfxState*) {}
    virtual void updateTextMat(GfxState*) {}
    virtual void updateCharSpace(GfxState*) {}
    virtual void updateRender(GfxState*) {}
    virtual void updateRise(GfxState*) {}
    virtual void updateWordSpace(GfxState*) {}
    virtual void updateHorizScaling(GfxState*) {}
    virtual void updateTextPos(GfxState*) {}
    virtual void updateTextShift(GfxState*, double) {}
    virtual void stroke(GfxState*) {}
    virtual void fill(GfxState*) {}
    virtual void eoFill(GfxState*) {}
    virtual void clip(GfxState*) {}
    virtual void eoClip(GfxState*) {}
    virtual void doRadialShading(GfxState*, GfxRadialShading*) {}
    virtual void beginString(GfxState*, GString*) {}
    virtual void endString(GfxState*) {}
    virtual void drawChar(GfxState*, double, double, double, double, double, double, unsigned, const unsigned*,
        int)
    {
    }
    // 0, or kFatalTextError.
    virtual int drawString(GfxState*, GString*) { return 0; }
    // True when the device has drawn the glyph itself.
    virtual bool beginType3Char(GfxState*, unsigned, const unsigned*, int) { return false; }
    virtual void endType3Char(GfxState*) {}
    // Both consume the data of an inline image, so that the content stream stands after it.
    virtual void drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
        bool invert, bool inlineImage);
    virtual void drawImage(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
        GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind);
    virtual void SetNextClip() {}
    virtual void type3D0(GfxState*, double, double) {}
    virtual void type3D1(GfxState*, double, double, double, double, double, double) {}
    virtual void psXObject(PDFStream*, PDFStream*) {}
    // False: the page processing then turns rotated pages itself.
    virtual bool isSupportRotate() { return false; }

    unsigned getPageNumber() const { return m_pageNumber; }
    const double* getDefaultCTM() const { return m_defaultCTM; }
    const double* getDefaultICTM() const { return m_defaultICTM; }

protected:
    static void skipBytes(PDFStream* stream, long long count);

    unsigned m_pageNumber = 0;
    double m_defaultCTM[6] = {};
    double m_defaultICTM[6] = {};
};
