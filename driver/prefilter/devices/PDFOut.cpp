// Defaults of the output-device protocol.
#include "devices/PDFOut.h"

#include "graphics/GfxImageColorMap.h"
#include "pdf/PDFStream.h"

// Supplies fallback behaviour for output devices: it keeps the default matrix with its inverse,
// refreshes all drawing state through the update hooks, and passes over images. Only inline images
// are read, since their data sits inside the content stream and must be consumed before parsing
// can go on. For the matrix 2 0 0 2 10 20 the inverse is 0.5 0 0 0.5 -5 -10.
void PDFOut::setDefaultCTM(const double* ctm)
{
    for (int i = 0; i < 6; ++i)
        m_defaultCTM[i] = ctm[i];
    double det = ctm[0] * ctm[3] - ctm[1] * ctm[2];
    m_defaultICTM[0] = ctm[3] / det;
    m_defaultICTM[1] = -ctm[1] / det;
    m_defaultICTM[2] = -ctm[2] / det;
    m_defaultICTM[3] = ctm[0] / det;
    m_defaultICTM[4] = (ctm[2] * ctm[5] - ctm[3] * ctm[4]) / det;
    m_defaultICTM[5] = (ctm[1] * ctm[4] - ctm[0] * ctm[5]) / det;
}

void PDFOut::updateAll(GfxState* state)
{
    updateLineDash(state);
    updateFlatness(state);
    updateLineJoin(state);
    updateLineCap(state);
    updateMiterLimit(state);
    updateLineWidth(state);
    updateFillColor(state);
    updateStrokeColor(state);
    updateFont(state);
}

void PDFOut::skipBytes(PDFStream* stream, long long count)
{
    stream->reset();
    // The stream ends by itself, so a count from a hostile dictionary cannot make this run long.
    for (long long i = 0; i < count && stream->getChar() >= 0; ++i) {
    }
    stream->close();
}

void PDFOut::drawImageMask(GfxState*, Object*, PDFStream* stream, int width, int height, bool, bool inlineImage)
{
    // One bit a pixel, each row rounded up to whole bytes: 10 by 3 pixels skip 6 bytes.
    if (inlineImage && width > 0 && height > 0)
        skipBytes(stream, (long long)height * (((long long)width + 7) / 8));
}

void PDFOut::drawImage(GfxState*, Object*, PDFStream* stream, int width, int height, GfxImageColorMap* colorMap,
    int*, bool inlineImage, int)
{
    if (!inlineImage || width <= 0 || height <= 0 || !colorMap)
        return;
    // Widened before multiplying, so large sizes do not overflow int. Ten pixels of three 8-bit
    // components make 240 bits, or 30 bytes a row.
    long long bits = (long long)width * colorMap->getNumPixelComps() * colorMap->getBits();
    skipBytes(stream, (long long)height * ((bits + 7) / 8));
}
