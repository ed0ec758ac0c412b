// Owning wrapper of a parsed PDF document.
#pragma once

#include <driver/utility/CCFObject.h>

#include <platform/graphics/PdfDocument.h>

#include <cstdint>

class CCGDataProvider;
class CCGPDFDictionary;
class CCGPDFPage;

class CCGPDFDocument : public CCFObject {
public:
    ~CCGPDFDocument() override { Release(); }
    // -50 when the data is not a readable PDF.
    DriverStatus Create(const CCGDataProvider& provider);
    std::int32_t GetNumberOfPages() const;
    // Page `number` (1-based), lent; null out of range.
    void const* GetPDFPage(std::int32_t number) const;
    // -108 for a null wrapper; an out-of-range number leaves it empty and returns 0.
    DriverStatus GetPDFPage(std::int32_t number, CCGPDFPage* page) const;
    DriverStatus GetPDFDocumentCatalog(CCGPDFDictionary* catalog) const;
    operator platform::graphics::PdfDocument*() const;
};
