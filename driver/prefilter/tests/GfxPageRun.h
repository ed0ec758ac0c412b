// A one-page document run through the interpreter into the recording device, with a simple font for
// the text operators.
#pragma once

#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"
#include "RecordingDevice.h"

#include "fonts/GfxFont.h"
#include "interpreter/Gfx.h"
#include "pdf/Dict.h"
#include "pdf/GString.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "pdf/PDFStream.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A simple font for the text operators: one byte per character, each half a unit wide; as a Type 3 font
// its glyph procedures are the entries of the page resources' "Procs" dictionary named by the code.
class TestFont : public GfxFont {
public:
    explicit TestFont(GfxFontType type, double scale = 0.001) : GfxFont("F1", new GString("Test"), type, nullptr)
    {
        m_fontMat[0] = m_fontMat[3] = scale;
    }
    int getWMode() const override { return wMode; }
    int getNextChar(const char* s, int, unsigned* code, unsigned* u, int, int* uLen, double* dx, double* dy,
        double*, double*) override
    {
        *code = static_cast<unsigned char>(*s);
        u[0] = *code;
        *uLen = 1;
        *dx = wMode ? 0 : 0.5;
        *dy = wMode ? 0.5 : 0;
        return 1;
    }
    Object* getCharProc(unsigned code, Object* destination) override
    {
        destination->initNull();
        if (procs) {
            char name[8];
            std::snprintf(name, sizeof name, "%c", char(code));
            procs->lookup(name, destination);
        }
        return destination;
    }

    int wMode = 0;
    Dict* procs = nullptr;
};

// One page (media box 0 0 200 100) with the content and resources; objects 10, 11, ... are the extra
// bodies. The run's error text is empty when the page ended well.
struct PageRun {
    std::string error;
    bool fatal = false;
};

struct PageOptions {
    std::string resources = "<< >>";
    std::vector<std::string> extra;
    std::string pageEntries;
    std::function<void(Gfx&)> setUp;
    bool verticalFont = false;
};

inline PageRun runPage(PDFOut& device, const std::string& content, const PageOptions& options = {})
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /MediaBox [0 0 200 100] /Contents 4 0 R /Resources " + options.resources + " "
        + options.pageEntries + " >>");
    fixture.set(4, PdfFixture::stream(content));
    for (std::size_t i = 0; i < options.extra.size(); ++i)
        fixture.set(int(i) + 10, options.extra[i]);
    auto document = fixture.open();
    PageRun result;
    if (!document)
        return result;
    TestFont font(fontTypeType1);
    TestFont type3(fontType3, 0.01);
    if (options.verticalFont)
        font.wMode = 1;
    Object procs;
    PDFReference reference(nullptr, document.get());
    PDFPage* page = reference.GetCatalog()->GetPage(1);
    if (Dict* res = page->GetResourceDict()) {
        res->lookup("Procs", &procs);
        if (procs.isDict())
            type3.procs = procs.getDict();
    }
    struct Fonts {
        TestFont* plain;
        TestFont* type3;
    } fonts{&font, &type3};
    {
        Gfx gfx(&device, page, nullptr, 1, nullptr);
        gfx.setFontLookup(
            [](GfxResources*, const char* name, void* data) -> GfxFont* {
                auto* f = static_cast<Fonts*>(data);
                if (std::string(name) == "F1")
                    return f->plain;
                if (std::string(name) == "T3")
                    return f->type3;
                return nullptr;
            },
            &fonts);
        if (options.setUp)
            options.setUp(gfx);
        result.error = prefilterErrorOf([&] { gfx.display(page->GetContents(), 0); });
        result.fatal = gfx.IsFatalError();
    }
    procs.free();
    return result;
}
