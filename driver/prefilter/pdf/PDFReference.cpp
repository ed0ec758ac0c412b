// The input document of a rewrite.
#include "pdf/PDFReference.h"

#include "devices/PDFOut.h"
#include "interpreter/Gfx.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PageController.h"

#include <driver/utility/CCGRect.h>

#include <platform/graphics/PdfDocument.h>

// Drives the interpretation of the input document's pages into an output device. It opens the
// catalog over the platform document, then takes page numbers from the page controller one after
// another and runs a Gfx over each page's content stream. For a device that cannot rotate, the
// page object itself is altered for the duration of the run and put back afterwards.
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

int PDFReference::ProcessingPage(PDFOut* out, short pageNumber)
{
    PDFPage* page = m_catalog->GetPage(pageNumber);
    // Rotation and boxes are copied before anything is changed, since the pointers from
    // GetMediaBox and GetCropBox lead to the page's own fields.
    const short rotate = page->GetRotate();
    const PDFRectangle media = *page->GetMediaBox();
    const PDFRectangle crop = *page->GetCropBox();
    const bool turned = rotate == 90 || rotate == 270;
    // Puts the page back however the interpretation ends, and lets go of what it converted for it.
    struct PageState {
        PDFOut* out;
        PDFPage* page;
        short rotate;
        PDFRectangle media;
        PDFRectangle crop;
        bool turned;
        // Runs on a normal return and when Gfx throws alike, because the guard is built before the
        // page is altered. The resources are released for every device, the rest only where it was
        // changed.
        ~PageState()
        {
            page->ReleaseResources();
            if (out->isSupportRotate())
                return;
            if (turned) {
                *page->GetMediaBox() = media;
                *page->GetCropBox() = crop;
            }
            page->SetRotate(rotate);
        }
    } restore{out, page, rotate, media, crop, turned};
    if (!out->isSupportRotate()) {
        if (turned) {
            PDFRectangle* box = page->GetMediaBox();
            // A 612 by 792 page with its origin at 0, 0 becomes 792 by 612.
            box->x2 = media.y2;
            box->y2 = media.x2;
            PDFRectangle* cropBox = page->GetCropBox();
            cropBox->x2 = crop.y2;
            cropBox->y2 = crop.x2;
        }
        page->SetRotate(0);
    }
    bool fatal;
    {
        // The inner block ends the interpreter before the guard releases the page's resources; its
        // error flag has to be read while it still exists.
        Gfx gfx(out, page, m_parameters, pageNumber, nullptr);
        gfx.display(page->GetContents(), 0);
        fatal = gfx.IsFatalError();
    }
    return fatal ? PDFOut::kFatalTextError : 0;
}

int PDFReference::ProcessingPages(PDFOut* out)
{
    int result = 0;
    if (!m_pageController)
        return result;
    for (;;) {
        // Called once per pass, as the controller alone decides which page comes next and when the
        // run ends. Each result replaces the one before.
        short page = m_pageController->getPageNumber();
        if (page == PageController::kEndOfPages)
            return result;
        result = ProcessingPage(out, page);
    }
}
