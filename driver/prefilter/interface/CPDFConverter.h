// The rewrite driver: turns the job's input PDF into the reconstructed PDF page by page through five C
// callbacks around one context record. Per page: pass one collects the placed images (when pass-mode
// word 2 asks for photo enhancement or red-eye correction), the photo passes run, then the page is
// interpreted again into the PDF writer device.
//
// Errors raised inside the callbacks (the interpreter's status texts, the driver library's exceptions
// from image decoders and font rewrites) come back as their status codes; a non-zero code stops the run,
// and the converter then passes the input on unconverted.
#pragma once

class PDFOut;
class PDFReference;
class PageController;
class PrintParameter;
class TwoPass;

struct _PDFConverterContext {
    PrintParameter* parameters;
    PageController* pageController;
    TwoPass* twoPass;
    PDFReference* document;
    PDFOut* out;
    short page;
};

// The longest document the rewrite takes: its page numbers are signed 16-bit.
constexpr int kMaxPages = 32767;

extern "C" {
// -50 for a document of more than kMaxPages pages.
int PDFConverterBeginJob(PrintParameter* parameters, void** context);
int PDFConverterStartPage(void* context);
int PDFConverterDrawPage(void* context);
int PDFConverterEndPage(void* context);
int PDFConverterEndJob(void* context);
}

PDFOut* MakeOutClass(_PDFConverterContext* context);
int DrawLogicalPages(_PDFConverterContext* context);
void FreeContext(_PDFConverterContext* context);
// The code in the message's first eight characters (atoi rules); with print, "function:message" goes to
// the error stream first.
int ErrorHandling(bool print, const char* function, const char* message);

class CPDFConverter {
public:
    CPDFConverter() = default;
    virtual ~CPDFConverter();
    CPDFConverter(const CPDFConverter&) = delete;
    CPDFConverter& operator=(const CPDFConverter&) = delete;

    // 0 when every page was rewritten; 1 when there is nothing to rewrite; else the failing code.
    int DoProcess(PrintParameter* parameters);
    void EndPage();
    void EndJob();

private:
    _PDFConverterContext* m_context = nullptr;
};
