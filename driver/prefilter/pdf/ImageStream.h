// Unpacks the samples of an image stream: one byte per sample, each line starting on a byte boundary.
#pragma once

#include <cstdint>

class PDFStream;

class ImageStream {
public:
    // The most samples (width times components) one line may hold.
    static constexpr int maxLineSamples = 1 << 24;

    // Bits per component 1, 2, 4, 8 or 16 and 1 to 32 components; any other layout, or a line beyond
    // maxLineSamples, makes an image stream that yields no lines.
    ImageStream(PDFStream* stream, int width, int componentsPerPixel, int bitsPerComponent);
    virtual ~ImageStream();
    ImageStream(const ImageStream&) = delete;
    ImageStream& operator=(const ImageStream&) = delete;

    virtual void Reset();
    virtual void ResetWithComps();
    // The next pixel's components into the destination; false when the layout is unusable.
    virtual bool GetPixel(std::uint8_t* destination);
    // One line of unpacked samples (samples-per-line bytes), or null when the layout is unusable. Bytes
    // missing at the end of the data read as 0.
    virtual std::uint8_t* GetLine();
    virtual void SkipLine();

    int GetSamplesPerLine() const { return m_samplesPerLine; }

private:
    int nextByte();

    PDFStream* m_stream;
    int m_width;
    int m_components;
    int m_bits;
    int m_samplesPerLine = 0;
    std::uint8_t* m_lineBuffer = nullptr;
    int m_index = 0;
};
