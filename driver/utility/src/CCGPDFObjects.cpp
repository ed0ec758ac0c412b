/*
 * Reads typed values out of parsed PDF objects. The GetValue() overloads look up an entry, let
 * typed() reject the wrong kind and attach the result to the output wrapper; on failure the output
 * is left as it was. GetData() then puts a stream's bytes into a data object.
 */
#include <driver/utility/CCGPDFObjects.h>

#include <driver/utility/CCFData.h>

using platform::graphics::PdfObjectType;

namespace {

// Null passes through as null, so a missing entry and one of the wrong type look the same to
// callers.
const platform::graphics::PdfObject* typed(const platform::graphics::PdfObject* object, PdfObjectType type)
{
    return object && object->type() == type ? object : nullptr;
}

} // namespace

DriverStatus CCGPDFDictionary::GetValue(const char* key, CCGPDFStream* stream) const
{
    auto* value = m_object && key ? typed(m_object->get(key), PdfObjectType::Stream) : nullptr;
    if (!value || !stream)
        return kDriverParamErr;
    stream->Attach(value);
    return kDriverNoErr;
}

DriverStatus CCGPDFDictionary::GetValue(const char* key, CCGPDFArray* array) const
{
    auto* value = m_object && key ? typed(m_object->get(key), PdfObjectType::Array) : nullptr;
    if (!value || !array)
        return kDriverParamErr;
    array->Attach(value);
    return kDriverNoErr;
}

DriverStatus CCGPDFDictionary::GetValue(const char* key, CCGPDFDictionary* dictionary) const
{
    auto* value = m_object && key ? typed(m_object->get(key), PdfObjectType::Dictionary) : nullptr;
    if (!value || !dictionary)
        return kDriverParamErr;
    dictionary->Attach(value);
    return kDriverNoErr;
}

DriverStatus CCGPDFArray::GetValue(std::int32_t index, CCGPDFDictionary* dictionary) const
{
    // A negative index must be caught before the cast, where -1 would become the largest
    // std::size_t.
    auto* value = m_object && index >= 0 ? typed(m_object->at(std::size_t(index)), PdfObjectType::Dictionary) : nullptr;
    if (!value || !dictionary)
        return kDriverParamErr;
    dictionary->Attach(value);
    return kDriverNoErr;
}

DriverStatus CCGPDFStream::GetData(CCFData* data, std::int32_t* format) const
{
    if (!data || !m_object)
        return kDriverMemFullErr;
    platform::graphics::PdfDataFormat kind = platform::graphics::PdfDataFormat::Raw;
    auto bytes = m_object->streamData(&kind);
    // CreateData() is given a signed 32-bit length, hence the upper limit.
    if (!bytes || bytes->size() > INT32_MAX)
        return kDriverMemFullErr;
    DriverStatus status = data->CreateData(bytes->data(), std::int32_t(bytes->size()));
    if (status != kDriverNoErr)
        return status;
    // Written last, so format changes only when the data has been stored.
    if (format)
        *format = static_cast<std::int32_t>(kind);
    return kDriverNoErr;
}
