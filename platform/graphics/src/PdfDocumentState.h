// What a parsed PDF document shares with its pages and objects: the bytes, the qpdf parse, the lazily
// opened poppler document used for drawing, and the arena of object handles.
#pragma once

#include <platform/graphics/PdfObject.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace platform::graphics {

struct PdfObject::Impl {
    PdfDocumentState* state;
    QPDFObjectHandle handle;
    mutable std::map<std::string, const PdfObject*> children; // by key, or "#index" for arrays
};

struct PdfDocumentState {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<QPDF> qpdf;
    std::vector<QPDFObjectHandle> pages;
    std::recursive_mutex mutex; // qpdf parses lazily, so reads change it as well
    std::deque<std::unique_ptr<PdfObject>> arena;
    PopplerDocument* poppler = nullptr;
    bool popplerFailed = false;

    ~PdfDocumentState();
    const PdfObject* wrap(QPDFObjectHandle handle);
    // The poppler page of page `number` (1-based), opening the poppler document on first use. The caller
    // holds `mutex` and unrefs the page.
    PopplerPage* popplerPage(std::size_t number);
};

} // namespace platform::graphics
