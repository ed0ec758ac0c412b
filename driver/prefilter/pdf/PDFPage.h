// One page of the input document: its content stream, resources (converted when the page is built) and
// boxes. The page's rotation starts at 0; the page processing turns it and the media box for devices
// that do not rotate, and sets them back afterwards.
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
    virtual GfxResources* GetResources() const { return m_resources.get(); }

    void SetRotate(short rotate) { m_rotate = rotate; }
    PrintParameter* GetPrintParameter() const { return m_parameters; }
    const platform::graphics::PdfObject* GetPageDict() const { return m_pageDict; }
    Dict* GetResourceDict() const { return m_resourceDict.getDict(); }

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

    Object m_resourceDict;
    std::unique_ptr<GfxResources> m_resources;
    const platform::graphics::PdfObject* m_pageDict;
    std::unique_ptr<PDFStream, StreamRelease> m_contents;
    PDFRectangle m_mediaBox;
    PDFRectangle m_cropBox;
    short m_rotate = 0;
    bool m_haveCropBox = false;
    PrintParameter* m_parameters;
};
