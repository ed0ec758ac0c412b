// The document's embedded font programs as platform fonts, found by font tag and page, made before
// the first page is drawn: for each page first the fonts of its own resources, then those of the forms
// among its XObjects (recursively, to a bounded depth). A font object that several pages or forms name is
// one unit, so its program is read once and the new document holds its glyphs once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class Dict;
class EmbeddedFontUnit;
class GList;
class GString;
class GfxFont;
class PDFReference;
class PrintParameter;

class EmbeddedFont {
public:
    // Form resources nest at most this deep (a form may lead back to itself).
    static constexpr int maxFormDepth = 16;

    // Errors of compact programs (CException -108) leave the constructor.
    EmbeddedFont(PDFReference* document, PrintParameter* parameters);
    virtual ~EmbeddedFont();
    EmbeddedFont(const EmbeddedFont&) = delete;
    EmbeddedFont& operator=(const EmbeddedFont&) = delete;

    EmbeddedFontUnit* lookupEmbeddedFont(const GString* tag, unsigned int page) const;
    void AppendEmbeddedFont(GfxFont* font, unsigned int page);
    void SetupXObjectFont(Dict* resources, unsigned int page, int depth = 0);
    int getNumUnits() const;

private:
    void clear();

    PDFReference* m_document;
    PrintParameter* m_parameters;
    GList* m_units;
    std::map<std::pair<unsigned int, std::string>, EmbeddedFontUnit*> m_byPageAndTag;
    std::map<std::uint64_t, EmbeddedFontUnit*> m_byFontObject;
};
