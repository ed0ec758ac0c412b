// The collection of embedded font units.
#include "fonts/EmbeddedFont.h"

#include "fonts/EmbeddedFontUnitCIDType0C.h"
#include "fonts/EmbeddedFontUnitCIDType2.h"
#include "fonts/EmbeddedFontUnitType1.h"
#include "fonts/EmbeddedFontUnitType1C.h"
#include "fonts/GfxFontDict.h"
#include "pdf/Dict.h"
#include "pdf/GList.h"
#include "pdf/GString.h"
#include "pdf/GfxResources.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "pdf/ScopedObject.h"

namespace {

// Each stream entry's Resources dictionary in an XObject dictionary. Reading a stream's dictionary can
// raise (a document nested too deep), so what was looked up frees itself.
template <typename F> void forEachFormResources(const Object& xObjects, F f)
{
    if (!xObjects.isDict())
        return;
    Dict* dict = xObjects.getDict();
    for (int i = 0; i < dict->getLength(); ++i) {
        ScopedObject xObject;
        dict->getVal(i, xObject.get());
        if (!xObject->isStream())
            continue;
        ScopedObject resources;
        xObject->streamGetDict()->lookup("Resources", resources.get());
        // Image XObjects are streams too; having no Resources dictionary, they are passed over
        // here and f sees just the streams that can name fonts.
        if (resources->isDict())
            f(resources->getDict());
    }
}

} // namespace

EmbeddedFont::EmbeddedFont(PDFReference* document, PrintParameter* parameters)
    : m_document(document)
    , m_parameters(parameters)
    , m_units(new GList())
{
    // A destructor does not run for an object whose constructor throws, so the units made so far
    // have to be released by the handler below before the error goes on.
    try {
        int nPages = document ? document->GetNumPages() : 0;
        for (int page = 1; page <= nPages; ++page) {
            PDFPage* p = document->GetCatalog()->GetPage(page);
            GfxResources* res = p ? p->GetResources() : nullptr;
            GfxFontDict* fonts = res ? res->getFonts() : nullptr;
            for (int i = 0; fonts && i < fonts->getNumFonts(); ++i) {
                if (GfxFont* font = fonts->getFont(i))
                    AppendEmbeddedFont(font, unsigned(page));
            }
            if (res)
                forEachFormResources(res->getXObjects(), [&](Dict* r) { SetupXObjectFont(r, unsigned(page)); });
            // The units keep what they need; the page converts its resources again when it is drawn.
            if (p)
                p->ReleaseResources();
        }
    } catch (...) {
        clear();
        throw;
    }
}

EmbeddedFont::~EmbeddedFont() { clear(); }

// Deletes through m_units, which holds a unit once, while the maps may lead to the same unit under
// several keys. The null pointer left at the end makes a second call do nothing.
void EmbeddedFont::clear()
{
    if (!m_units)
        return;
    m_byPageAndTag.clear();
    m_byFontObject.clear();
    for (int i = 0; i < m_units->getLength(); ++i)
        delete static_cast<EmbeddedFontUnit*>(m_units->get(i));
    delete m_units;
    m_units = nullptr;
}

int EmbeddedFont::getNumUnits() const { return m_units ? m_units->getLength() : 0; }

// The key is built from the tag's length, so the lookup compares the whole tag together with the
// page. Null means that no unit was registered for that pair.
EmbeddedFontUnit* EmbeddedFont::lookupEmbeddedFont(const GString* tag, unsigned int page) const
{
    auto found = m_byPageAndTag.find({page, std::string(tag->getCString(), std::size_t(tag->getLength()))});
    return found == m_byPageAndTag.end() ? nullptr : found->second;
}

// The first font registered under a page and tag keeps that key; a later one with the same pair is
// ignored. A failing unit constructor leaves both maps and the list unchanged.
void EmbeddedFont::AppendEmbeddedFont(GfxFont* font, unsigned int page)
{
    if (!font->hasEmbeddedFont() || lookupEmbeddedFont(font->getTag(), page))
        return;
    std::pair<unsigned int, std::string> key {page, std::string(font->getTag()->getCString(),
                                                         std::size_t(font->getTag()->getLength()))};
    // Identity 0 means the font cannot be shared, so it is neither looked up nor recorded by
    // object. Otherwise a font object named F1 on page 1 and F2 on page 3 gives one unit with two
    // entries in m_byPageAndTag.
    const std::uint64_t identity = font->getObjectIdentity();
    if (auto shared = m_byFontObject.find(identity); identity != 0 && shared != m_byFontObject.end()) {
        m_byPageAndTag.emplace(std::move(key), shared->second);
        return;
    }
    EmbeddedFontUnit* unit = nullptr;
    switch (font->getType()) {
    case fontTypeTrueType:
    case fontTypeCIDType2:
        unit = new EmbeddedFontUnitCIDType2(font->getType(), font, page);
        break;
    case fontTypeCIDType0C:
        unit = new EmbeddedFontUnitCIDType0C(font->getType(), font, page);
        break;
    case fontTypeType1C:
        unit = new EmbeddedFontUnitType1C(font->getType(), font, page);
        break;
    case fontTypeType1:
        unit = new EmbeddedFontUnitType1(font->getType(), font, page);
        break;
    // Font types without a unit class are left unregistered, so a later lookup returns null for
    // them.
    default:
        return;
    }
    // The list is the owner and the maps just refer to the unit, so a unit has to be in the list
    // for clear to free it.
    m_units->append(unit);
    m_byPageAndTag.emplace(std::move(key), unit);
    if (identity != 0)
        m_byFontObject.emplace(identity, unit);
}

// Handles the fonts of one Resources dictionary, then calls itself for the forms below it. Depths
// 0 to 15 are processed, which ends the walk when a form leads back to itself. The page number is
// passed down unchanged, so fonts of nested forms are filed under the page that uses them.
void EmbeddedFont::SetupXObjectFont(Dict* resources, unsigned int page, int depth)
{
    if (depth >= maxFormDepth)
        return;
    // This Object has to be freed by hand on both the normal and the throwing path, unlike the
    // ScopedObject used above.
    Object fonts;
    resources->lookup("Font", &fonts);
    if (fonts.isDict()) {
        // The dictionary and its fonts live just for this block. Units outlive them, which is why
        // the unit's base class copies the tag and the name.
        GfxFontDict* dict = nullptr;
        try {
            dict = new GfxFontDict(fonts.getDict(), m_parameters);
            for (int i = 0; i < dict->getNumFonts(); ++i) {
                if (GfxFont* font = dict->getFont(i))
                    AppendEmbeddedFont(font, page);
            }
        } catch (...) {
            delete dict;
            fonts.free();
            throw;
        }
        delete dict;
    }
    fonts.free();
    Object xObjects;
    resources->lookup("XObject", &xObjects);
    try {
        forEachFormResources(xObjects, [&](Dict* r) { SetupXObjectFont(r, page, depth + 1); });
    } catch (...) {
        xObjects.free();
        throw;
    }
    xObjects.free();
}
