// The objects of a parsed PDF document (dictionaries, arrays, streams and scalars), read through qpdf.
//
// PdfObjects belong to their document: a pointer stays valid while the document (or one of its pages)
// lives. References between objects are followed transparently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics {

enum class PdfObjectType { Null, Boolean, Integer, Real, Name, String, Array, Dictionary, Stream };
enum class PdfDataFormat { Raw, JPEGEncoded, JPEG2000 };

struct PdfDocumentState;

class PdfObject {
public:
    // A decoded stream larger than this is refused.
    static constexpr std::size_t maxStreamSize = 256u << 20;

    PdfObjectType type() const;
    bool booleanValue() const;
    std::int64_t integerValue() const;
    // Integers and reals; nothing for other types.
    std::optional<double> numberValue() const;
    std::string nameValue() const;   // without the slash
    std::string stringValue() const; // raw bytes of the string

    // Arrays: element count; dictionaries and streams: key count.
    std::size_t count() const;
    // Array element; null out of range or when this is not an array.
    const PdfObject* at(std::size_t index) const;
    // Dictionary (or stream dictionary) value; null when absent or when this is neither.
    const PdfObject* get(const std::string& key) const;
    std::vector<std::string> keys() const;
    // The object's number and generation in the file (number << 16 | generation), the same however the
    // object was reached; 0 for an object stored inside another.
    std::uint64_t identity() const;

    // A stream's bytes with every filter decoded, except a final DCTDecode (format JPEGEncoded) or
    // JPXDecode (JPEG2000) that is left for an image decoder. Nothing when this is not a stream, a
    // filter cannot be decoded, or the result would exceed maxStreamSize.
    std::optional<std::vector<std::uint8_t>> streamData(PdfDataFormat* format = nullptr) const;

    struct Impl;
    explicit PdfObject(std::unique_ptr<Impl> impl);
    ~PdfObject();
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::graphics
