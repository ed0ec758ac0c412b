// Sample unpacking of image streams.
#include "pdf/ImageStream.h"

#include "pdf/PDFStream.h"
#include "pdf/gmem.h"

#include <cstring>

// An unusable layout returns early with m_lineBuffer still null, which is the mark GetLine,
// GetPixel and SkipLine test. Dividing the limit by the component count keeps the later product of
// width and components from overflowing.
ImageStream::ImageStream(PDFStream* stream, int width, int componentsPerPixel, int bitsPerComponent)
    : m_stream(stream), m_width(width), m_components(componentsPerPixel), m_bits(bitsPerComponent)
{
    bool bitsOk = m_bits == 1 || m_bits == 2 || m_bits == 4 || m_bits == 8 || m_bits == 16;
    if (!bitsOk || m_width <= 0 || m_components <= 0 || m_components > 32
        || m_width > maxLineSamples / m_components)
        return;
    m_samplesPerLine = m_width * m_components;
    // One-bit lines are unpacked eight samples at a time, so the buffer is rounded up: 10 samples
    // need 16 bytes.
    int bufferSize = m_bits == 1 ? (m_samplesPerLine + 7) & ~7 : m_samplesPerLine;
    m_lineBuffer = static_cast<std::uint8_t*>(gcmalloc(bufferSize));
    // An index at the end of the line means that nothing is buffered, so the first GetPixel reads
    // a line.
    m_index = m_samplesPerLine;
}

ImageStream::~ImageStream() { gfree(m_lineBuffer); }

void ImageStream::Reset()
{
    m_stream->reset();
    m_index = m_samplesPerLine;
}

// Differs from Reset only in handing the component count to the stream's reset.
void ImageStream::ResetWithComps()
{
    m_stream->reset(m_components);
    m_index = m_samplesPerLine;
}

// Turns the negative end-of-data result into 0, so a short stream still fills whole lines.
int ImageStream::nextByte()
{
    int c = m_stream->getChar();
    return c < 0 ? 0 : c;
}

std::uint8_t* ImageStream::GetLine()
{
    if (!m_lineBuffer)
        return nullptr;
    switch (m_bits) {
    case 1:
        for (int i = 0; i < m_samplesPerLine; i += 8) {
            int c = nextByte();
            // The highest bit is the leftmost sample. In the last byte of a line, bits past the
            // width land in the rounded-up part of the buffer.
            for (int bit = 0; bit < 8; ++bit)
                m_lineBuffer[i + bit] = std::uint8_t((c >> (7 - bit)) & 1);
        }
        break;
    case 8:
        for (int i = 0; i < m_samplesPerLine; ++i)
            m_lineBuffer[i] = std::uint8_t(nextByte());
        break;
    case 16:
        // Only the first, high-order byte of each sample is kept: 0x1234 becomes 0x12.
        for (int i = 0; i < m_samplesPerLine; ++i) {
            m_lineBuffer[i] = std::uint8_t(nextByte());
            (void)nextByte();
        }
        break;
    // Handles 2 and 4 bits. With 4 bits, the byte 0xA5 gives 0xA with 8 bits held, then 0x5 with 4
    // held. The bit buffer is local to the call, so padding bits left at the end of a line are
    // dropped and the next line starts on a fresh byte.
    default: {
        unsigned int mask = (1u << m_bits) - 1;
        unsigned int buffer = 0;
        int bitsHeld = 0;
        for (int i = 0; i < m_samplesPerLine; ++i) {
            if (bitsHeld < m_bits) {
                buffer = (buffer << 8) | unsigned(nextByte());
                bitsHeld += 8;
            }
            m_lineBuffer[i] = std::uint8_t((buffer >> (bitsHeld - m_bits)) & mask);
            bitsHeld -= m_bits;
        }
        break;
    }
    }
    // The index goes back to the start, so a GetPixel after a direct GetLine hands out this same
    // line.
    m_index = 0;
    return m_lineBuffer;
}

bool ImageStream::GetPixel(std::uint8_t* destination)
{
    if (!m_lineBuffer)
        return false;
    if (m_index >= m_samplesPerLine)
        GetLine();
    std::memcpy(destination, m_lineBuffer + m_index, std::size_t(m_components));
    m_index += m_components;
    return true;
}

void ImageStream::SkipLine()
{
    if (!m_lineBuffer)
        return;
    // Rounds up to whole bytes as the lines are stored: 10 one-bit samples take 2 bytes.
    long bytes = (long(m_bits) * m_samplesPerLine + 7) / 8;
    for (long i = 0; i < bytes; ++i)
        m_stream->getChar();
}
