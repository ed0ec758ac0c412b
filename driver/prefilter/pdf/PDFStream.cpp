// Stream data of the input document, with the decode of JPEG-encoded image data.
#include "pdf/PDFStream.h"

#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"

#include <driver/utility/CException.h>
#include <driver/utility/UEnv.h>

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>
#include <platform/graphics/PdfObject.h>

using platform::graphics::BitmapContext;
using platform::graphics::ColorModel;
using platform::graphics::DataProvider;
using platform::graphics::Image;
using platform::graphics::PdfDataFormat;
using platform::graphics::PdfObject;
using platform::graphics::PdfObjectType;

// Serves the bytes of one stream, or of an array of streams joined end to end, from a buffer that
// holds one element at a time. A reader calls reset to load the first data, then getChar or
// lookChar, which move on to the next array element when the buffer runs out, and close to free
// it. JPEG data of a single stream is turned into raw pixels during reset, and the colour model
// found there decides the pixel size. The object is reference counted, and its Dict is built when
// first asked for.
PDFStream::PDFStream(const PdfObject* platformStream)
    : m_streamDict(platformStream), m_keyValue(platformStream), m_currentStream(platformStream)
{
}

PDFStream::PDFStream(const PdfObject* dictionary, const char* key) : m_parentDict(dictionary), m_key(key)
{
    m_keyValue = dictionary ? dictionary->get(key) : nullptr;
    if (!m_keyValue)
        ThrowPrefilterError(-3, "PDFStream:The '%s' key cannot be acquired.", key);
    switch (m_keyValue->type()) {
    case PdfObjectType::Array:
        m_keyKind = kKindArray;
        m_streamArray = m_keyValue;
        m_count = static_cast<long>(m_keyValue->count());
        m_currentStream = streamAt(0);
        if (!m_currentStream)
            ThrowPrefilterError(-3, "PDFStream:The array cannot be acquired.");
        // Element 0 is already current, so ReadNext would go on with element 1. Reading must
        // therefore begin with reset, which loads element 0; without it the first stream of an
        // array would be skipped.
        m_nextIndex = 1;
        break;
    case PdfObjectType::Stream:
        m_keyKind = kKindStream;
        m_currentStream = m_keyValue;
        break;
    default:
        ThrowPrefilterError(-3, "PDFStream:The type of 'Contents' is wrong.");
    }
    // For an array the dictionary is that of the first element, and it stays so while reading
    // moves on.
    m_streamDict = m_currentStream;
}

PDFStream::~PDFStream()
{
    if (m_dict && m_dict->decRef() == 0)
        delete m_dict;
}

// Null for an element that is not a stream as well as for a missing one; callers turn both into
// the same error.
const PdfObject* PDFStream::streamAt(long index) const
{
    const PdfObject* element = m_streamArray ? m_streamArray->at(std::size_t(index)) : nullptr;
    return element && element->type() == PdfObjectType::Stream ? element : nullptr;
}

// Clearing alone would keep the vector's capacity, hence the shrink. The byte pointer leads into
// that buffer and must go with it. The colour model is kept, so the pixel size can still be asked
// for after close.
void PDFStream::releaseData()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_bytes = nullptr;
    m_length = 0;
    m_position = 0;
    m_converted = false;
}

// Fills only the buffer and the format; the caller must then set m_bytes and m_length, which still
// describe the former data.
void PDFStream::loadFrom(const PdfObject* stream, int* format)
{
    PdfDataFormat platformFormat = PdfDataFormat::Raw;
    std::optional<Bytes> data = stream->streamData(&platformFormat);
    // Data that cannot be decoded (a filter the platform does not know, damaged data) is no empty
    // stream: drawing it as one would silently lose its marks.
    if (!data)
        ThrowPrefilterError(-3, "PDFStream:The stream data cannot be decoded.");
    m_data = std::move(*data);
    *format = static_cast<int>(platformFormat);
}

void PDFStream::reset()
{
    releaseData();
    int format = kFormatRaw;
    if (m_keyKind == kKindArray) {
        m_nextIndex = 1;
        m_currentStream = streamAt(0);
        if (!m_currentStream)
            ThrowPrefilterError(-3, "PDFStream:The array cannot be acquired.");
        loadFrom(m_currentStream, &format);
        if (format != kFormatRaw) {
            releaseData();
            ThrowPrefilterError(-3, "PDFStream:Stream array format is JPEG.");
        }
    } else {
        loadFrom(m_currentStream, &format);
        if (format != kFormatRaw) {
            // The decoder reads from m_data, so the pixels are built in a buffer of their own and
            // replace it only once the decode has succeeded.
            std::optional<Bytes> decoded = ConvertFormat(format);
            if (!decoded) {
                releaseData();
                CException::Throw(kDriverMemFullErr);
            }
            m_data = std::move(*decoded);
            m_converted = true;
        }
    }
    m_bytes = m_data.data();
    m_length = static_cast<long>(m_data.size());
    m_position = 0;
}

void PDFStream::reset(int) { reset(); }

bool PDFStream::ReadNext()
{
    // Loops rather than stepping once because an element may be empty: with elements of 3, 0 and 5
    // bytes, the call after the third byte passes over the second element and loads the third. The
    // release also sets the position back to 0.
    while (m_keyKind == kKindArray && m_nextIndex < m_count) {
        releaseData();
        m_currentStream = streamAt(m_nextIndex);
        if (!m_currentStream)
            ThrowPrefilterError(-3, "PDFStream:The array cannot be acquired.");
        ++m_nextIndex;
        int format = kFormatRaw;
        loadFrom(m_currentStream, &format);
        m_bytes = m_data.data();
        m_length = static_cast<long>(m_data.size());
        if (m_length > 0)
            return true;
    }
    return false;
}

int PDFStream::getChar()
{
    // At the end the position stays at or beyond the length, so further calls give -1 again. Bytes
    // are unsigned, so 0xFF comes back as 255 and cannot be taken for the end.
    if (m_position >= m_length && !ReadNext())
        return -1;
    return m_bytes[m_position++];
}

// Leaves the position alone, but may load the next array element, which replaces the buffer behind
// an earlier GetBytePtr.
int PDFStream::lookChar()
{
    if (m_position >= m_length && !ReadNext())
        return -1;
    return m_bytes[m_position];
}

void PDFStream::close() { releaseData(); }

int PDFStream::incRef() { return ++m_ref; }

// Only counts; whoever brings it to 0 deletes the stream, as the release functor of PDFPage does.
// A new stream starts at 1 for its creator.
int PDFStream::decRef() { return --m_ref; }

int PDFStream::lookup(const char*, Object*) { return 0; }

// The stream keeps its own reference and adds none for the caller, so the pointer is good only
// while the stream lives unless the caller takes one.
Dict* PDFStream::getDict()
{
    if (!m_dict)
        m_dict = new Dict(m_streamDict);
    return m_dict;
}

int PDFStream::GetKind()
{
    if (!m_currentStream)
        return kFormatRaw;
    // Asks the platform stream rather than the buffer, so it works before reset and does not move
    // the read position. A JPEG stream still reports 1 after reset has made raw pixels of it;
    // IsImageFormatConverted tells the two states apart.
    PdfDataFormat format = PdfDataFormat::Raw;
    (void)m_currentStream->streamData(&format);
    return static_cast<int>(format);
}

const std::uint8_t* PDFStream::GetBytePtr() { return m_bytes; }

// Covers the loaded element only, not the whole of a stream array.
long PDFStream::GetLength() { return m_length; }

int PDFStream::GetBytesPerPixel() { return m_colorModel == 0 ? 1 : 4; }

bool PDFStream::IsImageFormatConverted() { return m_converted; }

std::optional<PDFStream::Bytes> PDFStream::ConvertFormat(int format)
{
    // No result here makes reset raise its memory error, so an empty JPEG stream fails instead of
    // reading as an empty image.
    if ((format != kFormatJPEG && format != kFormatJPEG2000) || m_data.empty())
        return std::nullopt;
    return ConvertToRawFromJPEGFormat();
}

std::optional<PDFStream::Bytes> PDFStream::ConvertToRawFromJPEGFormat()
{
    ImageRef image = CreateCGImageWithData(m_data);
    // The colour model has to be set before the pixels are made: it picks the conversion and gives
    // the bytes per pixel.
    if (!image || !SetColorSpaceModel(*image))
        return std::nullopt;
    return CreateRGBDataWithCGImage(*image);
}

PDFStream::ImageRef PDFStream::CreateCGImageWithData(const Bytes& data)
{
    auto image = Image::decodeJPEG(DataProvider::withBytes(data.data(), data.size()));
    return image ? *image : ImageRef();
}

bool PDFStream::SetColorSpaceModel(const Image& image)
{
    if (!image.colorSpace())
        return false;
    switch (image.colorSpace()->model()) {
    case ColorModel::Gray:
        m_colorModel = 0;
        break;
    case ColorModel::RGB:
        m_colorModel = 1;
        break;
    case ColorModel::CMYK:
        m_colorModel = 2;
        break;
    case ColorModel::Lab:
    case ColorModel::Indexed:
        // JPEG data decodes into neither.
        return false;
    }
    return true;
}

std::optional<PDFStream::Bytes> PDFStream::CreateRGBDataWithCGImage(const Image& image)
{
    if (m_colorModel == 0 || m_colorModel == 1)
        return CreateDataWithCGImageColorSpaceRGB(image);
    if (m_colorModel == 2)
        return CreateDataWithCGImageColorSpaceCMYK(image);
    return std::nullopt;
}

std::optional<PDFStream::Bytes> PDFStream::CreateDataWithCGImageColorSpaceRGB(const Image& image)
{
    // The alpha information of the bitmap the image is drawn into: none for grey, premultiplied last for
    // CMYK, none with a skipped fourth byte for RGB.
    static constexpr std::uint32_t alphaForModel[] = {0, 5, 1};
    // Rows are packed without padding: a 100 by 50 image takes 5000 bytes in grey and 20000 in
    // RGB.
    std::size_t bytesPerRow = std::size_t(image.width()) * std::size_t(GetBytesPerPixel());
    std::size_t size = bytesPerRow * image.height();
    if (size == 0)
        return std::nullopt;
    Bytes pixels(size, 0);
    // The context draws straight into the vector's memory, so the vector must not be resized until
    // the drawing is done. The table index is 0 to 2 here, because both callers have ruled out -1.
    auto context = BitmapContext::create(pixels.data(), image.width(), image.height(), image.bitsPerComponent(),
        static_cast<std::uint32_t>(bytesPerRow), image.colorSpace(), alphaForModel[m_colorModel]);
    if (!context)
        return std::nullopt;
    if (!(*context)->drawImage({0, 0, float(image.width()), float(image.height())}, image))
        return std::nullopt;
    pixels.resize(std::size_t((*context)->height()) * (*context)->bytesPerRow());
    return pixels;
}

std::optional<PDFStream::Bytes> PDFStream::CreateDataWithCGImageColorSpaceCMYK(const Image& image)
{
    // Systems up to this version take the bitmap route; later ones convert the samples by hand
    // below, which needs four components of 8 bits each.
    if (!UEnv::IsAboveOSVersion(kOSVersion10_7))
        return CreateDataWithCGImageColorSpaceRGB(image);
    if (!image.provider() || image.bitsPerComponent() != 8 || image.bitsPerPixel() != 32)
        return std::nullopt;
    auto source = image.provider()->bytes();
    std::size_t width = image.width(), height = image.height();
    std::size_t destinationRow = image.bytesPerRow();
    std::size_t sourceRow = width * 4;
    // Checked up front so that the loop, which tests nothing itself, neither reads past the source
    // nor writes past an output row. An image of no size gives no result.
    if (destinationRow < sourceRow || source.size() < sourceRow * height || height * destinationRow == 0)
        return std::nullopt;
    // Adobe CMYK JPEGs store their samples inverted; the image carries that as a decode array.
    bool inverted = image.decode().size() >= 2 && image.decode()[0] > image.decode()[1];
    Bytes pixels(height * destinationRow, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = source.data() + y * sourceRow;
        std::uint8_t* out = pixels.data() + y * destinationRow;
        for (std::size_t x = 0; x < width; ++x, in += 4, out += 4) {
            unsigned c = in[0], m = in[1], yellow = in[2], k = in[3];
            // After this step 0 means no ink in either case: an inverted sample of 155 becomes
            // 100.
            if (inverted) {
                c = 255 - c;
                m = 255 - m;
                yellow = 255 - yellow;
                k = 255 - k;
            }
            // Each colour is what its ink and the black ink both let through. With c 100 and k 55
            // this is 155 * 200 / 255, which truncates to 121; no ink at all gives 255, and full
            // black gives 0.
            out[0] = std::uint8_t((255 - c) * (255 - k) / 255);
            out[1] = std::uint8_t((255 - m) * (255 - k) / 255);
            out[2] = std::uint8_t((255 - yellow) * (255 - k) / 255);
            // The fourth byte is filler that keeps four bytes per pixel, matching GetBytesPerPixel
            // for this model.
            out[3] = 255;
        }
    }
    return pixels;
}
