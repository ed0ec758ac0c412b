// The pass-one device: interprets a page only to collect the placed images that photo enhancement and
// red-eye correction work on. Destroying it runs the page's photo passes on the collected groups.
#pragma once

#include "devices/PDFOut.h"
#include "photo/FRect.h"

#include <cstdint>

class GfxImageColorMap;
class PrintParameter;
class TwoPass;

class PDFOutPassOne : public PDFOut {
public:
    PDFOutPassOne(PrintParameter* parameters, TwoPass* twoPass);
    ~PDFOutPassOne() override;

    bool upsideDown() override { return false; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }
    void drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int width, int height, bool invert,
        bool inlineImage) override;
    void drawImage(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
        GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind) override;

    void DoProcessGlintPreSampling(GfxState* state, PDFStream* stream, int width, int height, GfxImageColorMap* colorMap);
    // Width x height x 3 bytes of 8-bit RGB, the image's first row last; null when decoding fails.
    static std::uint8_t* GetRGBImage(PDFStream* stream, GfxImageColorMap* colorMap, int width, int height);

private:
    PrintParameter* m_parameters;
    TwoPass* m_twoPass;
};
