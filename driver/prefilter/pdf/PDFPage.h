// One page of the input document: its content stream, resources and boxes. The resources are converted
// when they are first asked for and can be let go of once the page is done, so a long document holds
// those of one page at a time. The page's rotation starts at 0; the page processing turns it and the
// media box for devices that do not rotate, and sets them back afterwards.
#pragma once

#include "pdf/Object.h"
#include "pdf/PDFRectangle.h"

#include <memory>

class Dict;
class GfxResources;
class PDFStream;
class PrintParameter;

class PDFPage {
public:
    // Page-tree nodes above a page that its inheritable keys are looked up in.
    static constexpr int maxInheritanceDepth = 64;

    // Raises -3 when the page has no Contents stream (or array of streams) or no Resources dictionary,
    // its own or inherited from a page-tree node above it.
    PDFPage(const platform::graphics::PdfObject* pageDict, PrintParameter* parameters);
    virtual ~PDFPage();
    PDFPage(const PDFPage&) = delete;
    PDFPage& operator=(const PDFPage&) = delete;

    virtual PDFRectangle* GetMediaBox() { return &m_mediaBox; }
    virtual PDFRectangle* GetCropBox() { return &m_cropBox; }
    virtual bool IsCropBox() const { return m_haveCropBox; }
    virtual short GetRotate() const { return m_rotate; }
    virtual PDFStream* GetContents() const { return m_contents.get(); }
    // Converts the resources on first use; their conversion's errors (-3) pass through.
    virtual GfxResources* GetResources() const;
    // Lets go of the converted resources (and of whatever was looked up in them); the next
    // GetResources converts them again.
    void ReleaseResources();

    void SetRotate(short rotate) { m_rotate = rotate; }
    PrintParameter* GetPrintParameter() const { return m_parameters; }
    const platform::graphics::PdfObject* GetPageDict() const { return m_pageDict; }
    Dict* GetResourceDict() const;

    // The box entry (the page's own, else inherited) when it is an array of at least four numbers; false,
    // the box unchanged, otherwise.
    bool ReadBox(const char* key, PDFRectangle* box) const;
    // The key of the page, else of the nearest page-tree node above it that has it; null when none has.
    const platform::graphics::PdfObject* Inherited(const char* key) const;

private:
    struct StreamRelease {
        void operator()(PDFStream* stream) const;
    };

    void SetupPageAttributes();

    const platform::graphics::PdfObject* m_pageDict;
    const platform::graphics::PdfObject* m_platformResources = nullptr;
    mutable Object m_resourceDict;
    mutable std::unique_ptr<GfxResources> m_resources;
    std::unique_ptr<PDFStream, StreamRelease> m_contents;
    PDFRectangle m_mediaBox;
    PDFRectangle m_cropBox;
    short m_rotate = 0;
    bool m_haveCropBox = false;
    PrintParameter* m_parameters;
};
