// Byte access to the data of a stream of the input document.
//
// The platform decodes the stream filters; data it leaves JPEG-encoded (format 1, or JPEG 2000, format
// 2) is decoded here into raw samples: grey one byte per pixel; RGB and CMYK four bytes per pixel (R, G,
// B and a fourth byte). A page's "Contents" may be an array of streams, read as one byte sequence. The
// stream's Dict is built on first use, so wrapping a stream never converts what lies below it.
#pragma once

#include "pdf/GString.h"
#include "pdf/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics {
class Image;
}
namespace platform {
template <typename T> class Ref;
}

class Dict;

class PDFStream {
public:
    enum { kKindArray = 7, kKindStream = 9 };
    enum { kFormatRaw = 0, kFormatJPEG = 1, kFormatJPEG2000 = 2 };

    // One platform stream; reads no data.
    explicit PDFStream(const platform::graphics::PdfObject* platformStream);
    // The stream or array of streams under the key of the platform dictionary (a page's "Contents");
    // raises -3 when the key is missing, the value is neither, or an array does not begin with a stream.
    PDFStream(const platform::graphics::PdfObject* dictionary, const char* key);
    virtual ~PDFStream();
    PDFStream(const PDFStream&) = delete;
    PDFStream& operator=(const PDFStream&) = delete;

    // (Re)loads the data from the start. A failed JPEG decode raises the driver library's -108; a JPEG
    // element at the head of an array, and data the platform cannot decode, raise -3.
    virtual void reset();
    virtual void reset(int componentCount);
    // The next byte (0..255), or -1 at the end.
    virtual int getChar();
    virtual int lookChar();
    // Lets go of the loaded data, so a document's streams are held only while they are read; reading
    // again begins with reset.
    virtual void close();
    virtual int incRef();
    virtual int decRef();
    // Leaves the destination untouched and returns 0: stream dictionaries are read through getDict.
    virtual int lookup(const char* key, Object* destination);
    virtual Dict* getDict();
    // The platform data format of the current stream (0 raw, 1 JPEG, 2 JPEG 2000).
    virtual int GetKind();
    virtual const std::uint8_t* GetBytePtr();
    virtual long GetLength();
    // 1 when the decoded image is grey, otherwise 4 (also before any decode).
    virtual int GetBytesPerPixel();
    virtual bool IsImageFormatConverted();

    // The colour model of the last decode: -1 none yet, 0 grey, 1 RGB, 2 CMYK.
    int GetColorSpaceModel() const { return m_colorModel; }

private:
    using Bytes = std::vector<std::uint8_t>;
    using ImageRef = platform::Ref<platform::graphics::Image>;

    void releaseData();
    void loadFrom(const platform::graphics::PdfObject* stream, int* format);
    // Moves to the next element of a stream array with data; false when there is none.
    bool ReadNext();
    std::optional<Bytes> ConvertFormat(int format);
    std::optional<Bytes> ConvertToRawFromJPEGFormat();
    const platform::graphics::PdfObject* streamAt(long index) const;
    static ImageRef CreateCGImageWithData(const Bytes& data);
    bool SetColorSpaceModel(const platform::graphics::Image& image);
    std::optional<Bytes> CreateRGBDataWithCGImage(const platform::graphics::Image& image);
    std::optional<Bytes> CreateDataWithCGImageColorSpaceRGB(const platform::graphics::Image& image);
    std::optional<Bytes> CreateDataWithCGImageColorSpaceCMYK(const platform::graphics::Image& image);

    const platform::graphics::PdfObject* m_parentDict = nullptr;
    const platform::graphics::PdfObject* m_streamDict = nullptr;
    GString m_key;
    const platform::graphics::PdfObject* m_keyValue = nullptr;
    int m_keyKind = kKindStream;
    const platform::graphics::PdfObject* m_streamArray = nullptr;
    long m_nextIndex = 0;
    long m_count = 0;
    const platform::graphics::PdfObject* m_currentStream = nullptr;
    Bytes m_data;
    long m_length = 0;
    const std::uint8_t* m_bytes = nullptr;
    long m_position = 0;
    Dict* m_dict = nullptr;
    int m_ref = 1;
    int m_colorModel = -1;
    bool m_converted = false;
};
