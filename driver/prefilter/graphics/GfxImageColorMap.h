// Turns an image's pixel samples into colours through its decode array and per-component lookup tables
// that are built once per image.
//
// For Indexed and Separation images the tables already hold the base or alternate colour, so neither the
// palette arithmetic nor the tint transform runs per pixel.
#pragma once

#include "graphics/GfxColorSpace.h"

class Object;

class GfxImageColorMap {
public:
    // Takes ownership of the colour space. A bad Decode array (wrong length, non-numbers), more than
    // gfxColorMaxComps components or bits below 1 leave isOk() false; the caller then deletes the map.
    // The decode object is a null object when the image has no Decode entry.
    GfxImageColorMap(int bits, Object* decode, GfxColorSpace* colorSpace);
    ~GfxImageColorMap();
    GfxImageColorMap(const GfxImageColorMap&) = delete;
    GfxImageColorMap& operator=(const GfxImageColorMap&) = delete;

    int isOk() const { return ok; }
    GfxColorSpace* getColorSpace() const { return colorSpace; }
    int getNumPixelComps() const { return nComps; }
    int getBits() const { return bits; }
    // Entries per lookup table minus one: 2^bits - 1, and 255 above 8 bits (16-bit samples arrive as
    // their high byte).
    int getMaxPixel() const { return maxPixel; }
    double getDecodeLow(int i) const { return decodeLow[i]; }
    double getDecodeHigh(int i) const { return decodeLow[i] + decodeRange[i]; }
    const GfxColorComp* getLookup(int i) const { return lookup[i]; }

    // One byte per component; a sample above getMaxPixel() reads as getMaxPixel().
    void getColor(const unsigned char* pixel, GfxColor* color) const;
    void getRGB(const unsigned char* pixel, GfxRGB* rgb) const;

private:
    GfxColorSpace* colorSpace = nullptr;
    int bits = 0;
    int nComps = 0;
    GfxColorSpace* colorSpace2 = nullptr;
    int nComps2 = 0;
    GfxColorComp* lookup[gfxColorMaxComps] = {};
    double decodeLow[gfxColorMaxComps] = {};
    double decodeRange[gfxColorMaxComps] = {};
    int maxPixel = 0;
    int ok = 0;
};
