// One level of a page's or form's resources, with lookups that fall back to the enclosing levels.
//
// The interpreter pushes a level for each form it runs and pops it again; a lookup walks from the
// level it is asked on outwards and stops at the first level that has the name.
#pragma once

#include "pdf/Object.h"

class Dict;
class GfxFont;
class GfxFontDict;
class GfxPattern;
class GfxShading;
class PrintParameter;

class GfxResources {
public:
    // Without a dictionary every entry is objNull. The enclosing level stays its owner's.
    GfxResources(Dict* resDict, PrintParameter* parameters, GfxResources* next);
    ~GfxResources();
    GfxResources(const GfxResources&) = delete;
    GfxResources& operator=(const GfxResources&) = delete;

    // 1 with the value from the first level whose XObject (ExtGState) dictionary holds the name; 0 when
    // none, the destination then freed.
    int LookupXObject(const char* name, Object* destination) const;
    int LookupGState(const char* name, Object* destination) const;
    // The same for the Properties dictionary (marked content's property lists).
    int LookupProperties(const char* name, Object* destination) const;
    // The font of the first level whose Font dictionary holds the tag (fonts that could not be built are
    // absent); null when none. The font stays its level's.
    GfxFont* LookupFont(const char* name) const;
    // The value from the first level whose ColorSpace dictionary holds the name, or objNull.
    Object* LookupColorSpace(const char* name, Object* destination) const;
    // A new shading or pattern (the caller's) parsed from the first level that holds the name; null
    // when none does or parsing yields nothing. Parse errors pass through.
    GfxShading* LookupShading(const char* name) const;
    GfxPattern* LookupPattern(const char* name) const;

    GfxResources* getNext() const { return m_next; }
    // This level's fonts, null when it has no Font dictionary.
    GfxFontDict* getFonts() const { return m_fonts; }
    PrintParameter* getPrintParameter() const { return m_parameters; }
    const Object& getXObjects() const { return m_xObjDict; }
    const Object& getColorSpaces() const { return m_colorSpaceDict; }
    const Object& getPatterns() const { return m_patternDict; }
    const Object& getShadings() const { return m_shadingDict; }
    const Object& getGStates() const { return m_gStateDict; }

private:
    // The first level, from this one outwards, whose entry (chosen by `member`) is a dictionary holding
    // the name, with the value in the destination; null when none.
    const GfxResources* find(Object GfxResources::*member, const char* name, Object* destination) const;

    Object m_xObjDict;
    Object m_colorSpaceDict;
    Object m_patternDict;
    Object m_shadingDict;
    Object m_gStateDict;
    Object m_propertiesDict;
    GfxFontDict* m_fonts = nullptr;
    GfxResources* m_next;
    PrintParameter* m_parameters;
};
