// The input document of a rewrite.
#include "pdf/PDFReference.h"

#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"

#include <driver/utility/CCGRect.h>

#include <platform/graphics/PdfDocument.h>

PDFReference::PDFReference(PrintParameter* parameters, const platform::graphics::PdfDocument* document)
    : m_parameters(parameters), m_document(document)
{
    m_catalog = std::make_unique<PDFCatalog>(document, parameters);
    m_numPages = document ? static_cast<int>(document->pageCount()) : 0;
}

PDFReference::~PDFReference() = default;

void PDFReference::GetMediaBox(short page, CCGRect* box) const
{
    const PDFRectangle* media = m_catalog->GetPage(page)->GetMediaBox();
    box->SetRect(float(media->x1), float(media->y1), float(media->x2 - media->x1), float(media->y2 - media->y1));
}
