// The pass-one device: interprets a page only to collect the placed images that photo enhancement and
// red-eye correction work on. Destroying it runs the page's photo passes on the collected groups.
#pragma once

#include "devices/PDFOut.h"
#include "photo/FRect.h"

#include <cstdint>
#include <string>

class CBuffer;
class CCFData;
class CColorSyncProfile;
class Dict;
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
    void startPage(int page, GfxState* state) override;
    void drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int width, int height, bool invert,
        bool inlineImage) override;
    void drawImage(GfxState* state, Object* xObject, PDFStream* stream, int width, int height,
        GfxImageColorMap* colorMap, int* maskColors, bool inlineImage, int kind) override;

    void DoProcessGlintPreSampling(GfxState* state, PDFStream* stream, int width, int height, GfxImageColorMap* colorMap);
    // Width x height x 3 bytes of 8-bit RGB, the image's first row last; null when decoding fails.
    // Plain 8-bit RGB samples (or the grey samples of a one-component profile, spread over the three)
    // with the default Decode are taken as they stand, still in the image's own profile (`samples`
    // true); every other image goes through its colour map into device RGB.
    static std::uint8_t* GetRGBImage(PDFStream* stream, GfxImageColorMap* colorMap, int width, int height,
        bool* samples = nullptr);
    // Whether an image's samples are 8-bit RGB or profiled grey that its Decode array leaves as they are.
    static bool IsPlainRGB(const GfxImageColorMap* colorMap);

    // Colour work on images whose colour space carries an ICC profile: the profile's description
    // decides whether the pixels are brought into sRGB or Adobe RGB (1998) before enhancement.
    static bool HasColorSyncProfile(Dict* dictionary);
    // The profile's description, or the colour space's name without a profile; -108 for a null
    // dictionary or a profile that cannot be read, -50 for a description that cannot be read.
    static int GetColorSpaceName(Dict* dictionary, std::string* name);
    // 0 for the wide working spaces (enhanced in Adobe RGB (1998)), 1 for every other.
    static std::uint32_t GetGlintColorSpace(const std::string& name);
    static bool IsNeedColorSpaceConversion(const std::string& name);
    // The pixels (8-bit RGB rows) from the image's profile into sRGB (code 1) or Adobe RGB (1998) (code 0).
    static int ConvertToSupportedColorSpace(const CBuffer& pixels, Dict* dictionary, int width, int height,
        std::uint32_t code, CBuffer* out);
    static int ConvertImageToSupportedColorSpace(const CBuffer& pixels, int width, int height,
        const CColorSyncProfile& source, const CColorSyncProfile& destination, CBuffer* out);
    // The colour framework's constant of that symbol name, or null.
    static const char* GetDefinePointer(const char* name);
    // The ICC profile of the image dictionary's ColorSpace array (its element 1, a stream).
    static int GetColorSpaceData(Dict* dictionary, CCFData* data);

private:
    static int GetColorSyncProfileWithPDFArray(Dict* dictionary, CColorSyncProfile* profile);
    static int GetColorSpaceNameWithColorSyncProfile(const CColorSyncProfile& profile, std::string* name);
    // The converted pixels, or the unconverted ones with code 1 on any failure.
    std::uint8_t* ConvertedPixels(std::uint8_t* rgb, Dict* dictionary, int width, int height, std::uint32_t* code);

    PrintParameter* m_parameters;
    TwoPass* m_twoPass;
};
