// Resource levels of pages and forms.
#include "pdf/GfxResources.h"

#include "fonts/GfxFontDict.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxShading.h"
#include "pdf/Dict.h"
#include "pdf/ScopedObject.h"

// Looks up each category once and keeps the values as members, so later lookups never return to
// resDict. Levels are chained through m_next, which the destructor leaves alone.
GfxResources::GfxResources(Dict* resDict, PrintParameter* parameters, GfxResources* next)
    : m_next(next), m_parameters(parameters)
{
    // Null entries are not dictionaries, so find passes over such a level and goes on to the
    // enclosing one.
    if (!resDict) {
        m_xObjDict.initNull();
        m_colorSpaceDict.initNull();
        m_patternDict.initNull();
        m_shadingDict.initNull();
        m_gStateDict.initNull();
        m_propertiesDict.initNull();
        return;
    }
    resDict->lookup("XObject", &m_xObjDict);
    resDict->lookup("ColorSpace", &m_colorSpaceDict);
    resDict->lookup("Pattern", &m_patternDict);
    resDict->lookup("Shading", &m_shadingDict);
    resDict->lookup("ExtGState", &m_gStateDict);
    resDict->lookup("Properties", &m_propertiesDict);

    // Fonts last: building them may raise, and the entries above must then be freed here.
    ScopedObject fontDict;
    try {
        // A Font entry of another kind leaves m_fonts null, and LookupFont then skips this level.
        if (resDict->lookup("Font", fontDict.get())->isDict())
            m_fonts = new GfxFontDict(fontDict->getDict(), parameters);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the six entries
        // are released by hand before the exception goes on.
        m_xObjDict.free();
        m_colorSpaceDict.free();
        m_patternDict.free();
        m_shadingDict.free();
        m_gStateDict.free();
        m_propertiesDict.free();
        throw;
    }
}

GfxResources::~GfxResources()
{
    delete m_fonts;
    m_xObjDict.free();
    m_colorSpaceDict.free();
    m_patternDict.free();
    m_shadingDict.free();
    m_gStateDict.free();
    m_propertiesDict.free();
}

// The member pointer lets one walk serve every category held as an Object; fonts have their own
// walk in LookupFont.
const GfxResources* GfxResources::find(Object GfxResources::*member, const char* name, Object* destination) const
{
    for (const GfxResources* level = this; level; level = level->m_next) {
        const Object& dict = level->*member;
        if (!dict.isDict())
            continue;
        // A null value counts as absent, so a null entry in an inner level does not hide a value
        // of the same name further out.
        if (!dict.dictLookup(name, destination)->isNull())
            return level;
        // The destination is reused for the next level, so this level's result is released first.
        destination->free();
    }
    return nullptr;
}

// A level whose font dictionary lacks the tag does not end the search; the enclosing levels are
// still asked.
GfxFont* GfxResources::LookupFont(const char* name) const
{
    for (const GfxResources* level = this; level; level = level->m_next) {
        if (!level->m_fonts)
            continue;
        if (GfxFont* font = level->m_fonts->lookup(name))
            return font;
    }
    return nullptr;
}

int GfxResources::LookupXObject(const char* name, Object* destination) const
{
    return find(&GfxResources::m_xObjDict, name, destination) ? 1 : 0;
}

int GfxResources::LookupProperties(const char* name, Object* destination) const
{
    return find(&GfxResources::m_propertiesDict, name, destination) ? 1 : 0;
}

int GfxResources::LookupGState(const char* name, Object* destination) const
{
    return find(&GfxResources::m_gStateDict, name, destination) ? 1 : 0;
}

// Unlike the lookups that return 0 or 1, this one always leaves an initialised object, so the
// caller tests the value itself.
Object* GfxResources::LookupColorSpace(const char* name, Object* destination) const
{
    if (!find(&GfxResources::m_colorSpaceDict, name, destination))
        destination->initNull();
    return destination;
}

// The looked-up value lives in a local holder for the length of the parse; only the parsed shading
// is handed out.
GfxShading* GfxResources::LookupShading(const char* name) const
{
    ScopedObject value;
    if (!find(&GfxResources::m_shadingDict, name, value.get()))
        return nullptr;
    return GfxShading::parse(value.get());
}

GfxPattern* GfxResources::LookupPattern(const char* name) const
{
    ScopedObject value;
    if (!find(&GfxResources::m_patternDict, name, value.get()))
        return nullptr;
    return GfxPattern::parse(value.get());
}
