// A PDF context writing a new document into memory or into a file.
#pragma once

#include <driver/utility/CCGContext.h>

#include <memory>

class CCFDictionary;
class CCFMutableData;
class CCFURL;
class CCGPDFPage;

class CCGPDFContext : public CCGContext {
public:
    CCGPDFContext();
    ~CCGPDFContext() override;
    // Also releases the PDF data.
    void Release() override;

    // Auxiliary info keys: "Title", "Author", "Subject", "Keywords", "Creator".
    DriverStatus Create(const platform::graphics::Rect& mediaBox, const CCFDictionary* auxiliaryInfo);
    DriverStatus Create(const CCFURL& url, const platform::graphics::Rect& mediaBox, const CCFDictionary* auxiliaryInfo);
    // Page info key "MediaBox": an array of four numbers (x, y, width, height) or data of four floats.
    DriverStatus PDFBeginPage(const CCFDictionary* pageInfo);
    DriverStatus PDFEndPage();
    DriverStatus DrawPage(const CCGPDFPage& page);
    // Finishes the document; the data is complete only after it. -50 when writing failed.
    DriverStatus Close();
    // The bytes written so far (a mutable data reference that belongs to this wrapper).
    void const* GetData() const;

private:
    std::unique_ptr<CCFMutableData> m_data;
};
