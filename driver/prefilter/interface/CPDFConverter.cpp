// The rewrite driver.
#include "interface/CPDFConverter.h"

#include "devices/PDFOutPDF.h"
#include "interface/CPDFDataManager.h"
#include "interface/CPassManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/CPrintModeManager.h"
#include "interface/PrintParameter.h"
#include "pdf/PDFReference.h"
#include "pdf/PageController.h"
#include "pdf/PrefilterError.h"
#include "photo/PDFOutPassOne.h"
#include "photo/TwoPass.h"

#include <driver/utility/CCGRect.h>
#include <driver/utility/CException.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A missing parameter block or pass manager reads as 0, the same as a pass with nothing switched
// on.
std::uint32_t passWord(const PrintParameter* parameters, int word)
{
    CPassManager* passes = parameters ? parameters->GetPassManager() : nullptr;
    return passes ? std::uint32_t(passes->GetNPassMode(word)) : 0;
}

// Runs one callback body; raised errors come back as their codes.
template <class Body>
int guarded(const char* name, Body body)
{
    // Keeps the listed exceptions from leaving the extern "C" callbacks; other types still pass
    // through.
    try {
        return body();
    } catch (const PrefilterError& error) {
        return ErrorHandling(false, name, error.GetText());
    } catch (const CException& error) {
        // A code of 0 would look like success to the caller, so it is replaced by the fatal error.
        return error.GetErrorCode() ? error.GetErrorCode() : PDFOut::kFatalTextError;
    } catch (const std::bad_alloc&) {
        return -108;
    }
}

} // namespace

int ErrorHandling(bool print, const char* function, const char* message)
{
    if (!message)
        return 0;
    if (print)
        std::fprintf(stderr, "%s:%s", function ? function : "", message);
    char code[9] = {};
    // Copies at most 8 characters into 9 zeroed bytes, so the text is always terminated.
    // "-20:abcdef" gives -20, and text that does not begin with a number gives 0.
    std::strncpy(code, message, 8);
    return std::atoi(code);
}

extern "C" int PDFConverterBeginJob(PrintParameter* parameters, void** contextOut)
{
    // Zeroed memory lets FreeContext run on a context that was only partly built, because deleting
    // a null member does nothing. The caller gets the pointer before anything below can fail and
    // has to free it even after an error.
    auto* context = static_cast<_PDFConverterContext*>(std::calloc(1, sizeof(_PDFConverterContext)));
    if (!context)
        return -108;
    *contextOut = context;
    return guarded("PDFConverterBeginJob", [&] {
        context->parameters = parameters;
        CPDFDataManager* pdf = parameters && parameters->GetDataManager()
            ? parameters->GetDataManager()->GetPDFDataManager() : nullptr;
        if (!pdf || !pdf->GetPDFDocument())
            return -108;
        context->document = new PDFReference(parameters, pdf->GetPDFDocument());
        // 1 means there is nothing to rewrite, not an error. The document already exists by now
        // and is freed with the context.
        if (passWord(parameters, 2) == 0 && passWord(parameters, 3) == 0)
            return 1;
        // Page numbers are 16-bit: a longer document is refused whole rather than cut short, and the
        // job prints from its own PDF.
        if (context->document->GetNumPages() > kMaxPages)
            return int(kDriverParamErr);
        // The page controller needs the document's page count, and the output device is made last
        // because it takes all the objects before it.
        context->pageController = new PageController(context->document->GetNumPages());
        context->document->SetPageController(context->pageController);
        context->twoPass = new TwoPass(parameters);
        context->out = MakeOutClass(context);
        return 0;
    });
}

// Relies on PDFConverterBeginJob having checked the data manager and its PDF data manager; neither
// is tested again here.
PDFOut* MakeOutClass(_PDFConverterContext* context)
{
    CPDFDataManager* pdf = context->parameters->GetDataManager()->GetPDFDataManager();
    auto* out = new PDFOutPDF(context->document, context->parameters, context->pageController, context->twoPass,
        pdf->GetReconstructPDFData());
    out->SetPassMode3(passWord(context->parameters, 3));
    if (CPrintModeManager* modes = context->parameters->GetPrintModeManager())
        out->SetRotate180(modes->NeedPDFRotate());
    return out;
}

extern "C" int PDFConverterStartPage(void* raw)
{
    auto* context = static_cast<_PDFConverterContext*>(raw);
    return guarded("PDFConverterStartPage", [&] {
        // The page number is kept in the context for the draw step. A return of 1 tells DoProcess
        // that the pages have run out.
        context->page = context->pageController->getPageNumber();
        if (context->page == PageController::kEndOfPages)
            return 1;
        int result = 0;
        if (passWord(context->parameters, 2) & (CPassManager::kGlint | CPassManager::kRedEye)) {
            // Deleting the pass-one device runs the page's red-eye correction and enhancement. A page that
            // pass one cannot read only loses its photo passes; the second pass decides its fate.
            PDFOutPassOne passOne(context->parameters, context->twoPass);
            try {
                // Only these two exception types are forgiven; a non-zero return value stays in
                // result and fails the page.
                result = context->document->ProcessingPage(&passOne, context->page);
            } catch (const PrefilterError&) {
                result = 0;
            } catch (const CException&) {
                result = 0;
            }
        }
        // passOne was destroyed at the end of the block above, so its corrections are finished
        // before the second pass is prepared.
        context->out->PreProcess();
        // A stopped photo pass overrides whatever result the page had.
        return context->twoPass->IsStopped() ? PDFOut::kFatalTextError : result;
    });
}

int DrawLogicalPages(_PDFConverterContext* context)
{
    if (context->page == PageController::kEndOfPages)
        return 1;
    CCGRect box;
    context->document->GetMediaBox(context->page, &box);
    // The cast relies on MakeOutClass, which always creates a PDFOutPDF.
    auto* out = static_cast<PDFOutCG*>(context->out);
    out->physicalStartPage(context->page, &box);
    // A page that cannot be rewritten (an image that does not decode, a font that cannot be set up, an
    // inline image) is printed as it stands, copied from the job's PDF; the rest of the job is still
    // rewritten.
    out->BeginPageAttempt();
    // Guarded here as well as in the calling callback, so that an error comes back as a code and
    // the fallback and physicalEndPage below still run.
    int result = guarded("DrawLogicalPages", [&] { return context->document->ProcessingPage(out, context->page); });
    out->EndPageAttempt(result == 0);
    // The attempt is closed before the fallback draws. If the copied page works, the error is
    // forgotten; otherwise its code goes on to the caller.
    if (result != 0 && out->DrawUnconvertedPage(context->page))
        result = 0;
    out->physicalEndPage();
    return result;
}

extern "C" int PDFConverterDrawPage(void* raw)
{
    auto* context = static_cast<_PDFConverterContext*>(raw);
    return guarded("PDFConverterDrawPage", [&] {
        context->out->SetNextClip();
        return DrawLogicalPages(context);
    });
}

extern "C" int PDFConverterEndPage(void* raw)
{
    auto* context = static_cast<_PDFConverterContext*>(raw);
    return guarded("PDFConverterEndPage", [&] {
        context->out->PostProcess();
        return 0;
    });
}

extern "C" int PDFConverterEndJob(void* raw)
{
    return guarded("PDFConverterEndJob", [&] {
        FreeContext(static_cast<_PDFConverterContext*>(raw));
        return 0;
    });
}

void FreeContext(_PDFConverterContext* context)
{
    if (!context)
        return;
    // The device goes first because it was built on the other three objects, and the document last
    // because the others were made after it. The context came from calloc, hence free.
    delete context->out;
    delete context->twoPass;
    delete context->pageController;
    delete context->document;
    std::free(context);
}

CPDFConverter::~CPDFConverter() = default;

// Drives the callbacks in their required order: begin the job, then start, draw and end each page,
// then end the job. A result of 1 from the begin step reaches the caller unchanged.
int CPDFConverter::DoProcess(PrintParameter* parameters)
{
    void* context = nullptr;
    int result = PDFConverterBeginJob(parameters, &context);
    m_context = static_cast<_PDFConverterContext*>(context);
    // The context is null here when its allocation failed, which FreeContext accepts.
    if (result != 0) {
        // Nothing to rewrite, or the job could not begin: the context is released here.
        FreeContext(m_context);
        m_context = nullptr;
        return result;
    }
    try {
        for (;;) {
            int page = PDFConverterStartPage(m_context);
            // The end of the pages is the normal way out and becomes 0; any other non-zero code
            // stops the job and is returned.
            if (page == 1) {
                result = 0;
                break;
            }
            if (page != 0) {
                result = page;
                break;
            }
            page = PDFConverterDrawPage(m_context);
            // Runs before the draw result is looked at, so a page that failed to draw is still
            // post-processed.
            EndPage();
            if (page != 0) {
                result = page;
                break;
            }
        }
    } catch (...) {
    }
    // Reached from every way out of the loop, so the context is freed once and m_context is left
    // null.
    EndJob();
    return result;
}

// The status is dropped, so a failing post-process does not stop the job.
void CPDFConverter::EndPage() { (void)PDFConverterEndPage(m_context); }

void CPDFConverter::EndJob()
{
    (void)PDFConverterEndJob(m_context);
    m_context = nullptr;
}
