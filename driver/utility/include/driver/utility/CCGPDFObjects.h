// Views of the objects of a parsed PDF document: dictionaries, arrays and streams. They own nothing; an
// object stays valid while its document lives.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <platform/graphics/PdfObject.h>

#include <cstdint>

class CCFData;
class CCGPDFArray;
class CCGPDFStream;

class CCGPDFDictionary {
public:
    virtual ~CCGPDFDictionary() = default;
    void Attach(const platform::graphics::PdfObject* dictionary) { m_object = dictionary; }
    // -50 when the key is absent or of another type.
    DriverStatus GetValue(const char* key, CCGPDFStream* stream) const;
    DriverStatus GetValue(const char* key, CCGPDFArray* array) const;
    DriverStatus GetValue(const char* key, CCGPDFDictionary* dictionary) const;
    const platform::graphics::PdfObject* Get() const { return m_object; }

private:
    const platform::graphics::PdfObject* m_object = nullptr;
};

class CCGPDFArray {
public:
    virtual ~CCGPDFArray() = default;
    void Attach(const platform::graphics::PdfObject* array) { m_object = array; }
    std::int32_t GetCount() const { return m_object ? std::int32_t(m_object->count()) : 0; }
    // -50 when that element is not a dictionary.
    DriverStatus GetValue(std::int32_t index, CCGPDFDictionary* dictionary) const;
    const platform::graphics::PdfObject* Get() const { return m_object; }

private:
    const platform::graphics::PdfObject* m_object = nullptr;
};

class CCGPDFStream {
public:
    enum EDataFormat : std::int32_t { kFormatRaw = 0, kFormatJPEGEncoded = 1, kFormatJPEG2000 = 2 };
    virtual ~CCGPDFStream() = default;
    void Attach(const platform::graphics::PdfObject* stream) { m_object = stream; }
    // The decoded bytes (a final image codec left in place, see the format); -108 when there are none.
    DriverStatus GetData(CCFData* data, std::int32_t* format) const;
    const platform::graphics::PdfObject* Get() const { return m_object; }

private:
    const platform::graphics::PdfObject* m_object = nullptr;
};
