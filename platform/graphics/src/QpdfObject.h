// The qpdf side of a parsed document. Only the files that compile against qpdf include this: qpdf's
// headers do not build with clang in C++20 against this system's libstdc++, so those files are C++17 and
// share plain types with the rest of the layer.
#pragma once

#include "PdfDocumentState.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::graphics {

struct QpdfParse {
    QPDF qpdf;
    std::vector<QPDFObjectHandle> pages;
};

struct PdfObject::Impl {
    PdfDocumentState* state;
    QPDFObjectHandle handle;
    mutable std::map<std::string, const PdfObject*> children; // by key, or "#index" for arrays
};

// The object's number and generation (number << 16 | generation); 0 for a direct object.
inline std::uint64_t identityOf(const QPDFObjectHandle& handle)
{
    const QPDFObjGen og = handle.getObjGen();
    return og.getObj() > 0 ? std::uint64_t(og.getObj()) << 16 | std::uint64_t(og.getGen() & 0xFFFF) : 0;
}

// Wraps `handle` in an object that lives as long as the document, one for each indirect object; the
// caller holds the state's mutex.
const PdfObject* wrapObject(PdfDocumentState& state, QPDFObjectHandle handle);

// Page `index` (0-based) of the document as a form XObject of the document, bounded by `cropBox` {x, y,
// width, height}, its printable annotations part of its content. Raises qpdf's errors; the caller holds
// the state's mutex.
QPDFObjectHandle pageAsForm(PdfDocumentState& state, std::size_t index, const float cropBox[4]);

} // namespace platform::graphics
