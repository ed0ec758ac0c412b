// The font configuration of one prefilter job: the built-in name tables and Unicode output maps, the
// tables a configuration file fills (CID-to-Unicode files, Unicode-map files, CMap and ToUnicode
// folders), and the caches of maps read from files. By default its file path is empty, so only the
// built-in tables serve. Built and used on the job's one interpreting thread.
#pragma once

#include <cstdio>

class CharCodeToUnicode;
class CharCodeToUnicodeCache;
class CMap;
class CMapCache;
class GHash;
class GList;
class GString;
class NameToCharCode;
class PrintParameter;
class UnicodeMap;
class UnicodeMapCache;

class CFont {
public:
    // "include" lines nest at most this deep (a file may include itself).
    static constexpr int maxIncludeDepth = 8;

    // With a path, that configuration file is read after the built-in tables are set up.
    explicit CFont(const char* rcFilePath = "");
    virtual ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // The configuration of a job's parameters, as the job's parameters registered it; null when none.
    static CFont* of(PrintParameter* parameters);
    static void attach(PrintParameter* parameters, CFont* fonts);
    static void detach(PrintParameter* parameters);

    int InitializeFont(const char* rcFilePath);
    int SetupFontParam();
    int TerminateFont();

    virtual GString* GetRCFilePath();
    virtual unsigned int getMacRomanCharCode(const char* charName);
    // The built-in map of that name (no reference added), or null.
    virtual UnicodeMap* getResidentUnicodeMap(GString* encodingName);
    // The first folder/name+extension that opens; the caller owns the path. Null when none.
    virtual GString* findFontFile(GString* fontName, const char** exts);
    virtual unsigned int mapNameToUnicode(const char* charName);
    virtual int getMapNumericCharNames();
    // Open files the caller closes, or null.
    virtual FILE* findCMapFile(GString* collection, GString* cMapName);
    virtual FILE* getCIDToUnicodeFile(GString* collection);
    virtual FILE* findToUnicodeFile(GString* name);
    virtual FILE* getUnicodeMapFile(GString* encodingName);
    virtual void setTextEncoding(const char* encodingName);
    // Tables and maps with one reference for the caller, or null.
    virtual CharCodeToUnicode* getCIDToUnicode(GString* collection);
    virtual CharCodeToUnicode* getUnicodeToUnicode(GString* fontName);
    virtual UnicodeMap* getUnicodeMap(GString* encodingName);
    virtual CMap* getCMap(GString* collection, GString* cMapName);
    virtual UnicodeMap* getTextEncoding();
    virtual void setMapNumericCharNames(int map);
    virtual void parseCIDToUnicode(GList* tokens, GString* fileName, int line);

    void parseFile(GString* fileName, FILE* f, int depth = 0);
    void parseNameToUnicode(GList* tokens, GString* fileName, int line);
    void parseUnicodeMap(GList* tokens, GString* fileName, int line);
    void parseCMapDir(GList* tokens, GString* fileName, int line);
    void parseToUnicodeDir(GList* tokens, GString* fileName, int line);

private:
    static FILE* openIn(GList* folders, GString* name);

    GString* rcFilePath = nullptr;
    NameToCharCode* macRomanCodes = nullptr;
    NameToCharCode* glyphNameUnicodes = nullptr;
    GHash* cidToUnicodeFiles = nullptr;
    GHash* unicodeToUnicodeFiles = nullptr;
    GHash* builtinUnicodeMaps = nullptr;
    GHash* unicodeMapFiles = nullptr;
    GHash* cMapFolders = nullptr;
    GList* toUnicodeFolders = nullptr;
    GString* textEncodingName = nullptr;
    GList* fontFolders = nullptr;
    int numericCharNames = 0;
    CharCodeToUnicodeCache* cidUnicodeCache = nullptr;
    CharCodeToUnicodeCache* unicodeRemapCache = nullptr;
    UnicodeMapCache* encodingMapCache = nullptr;
    CMapCache* cMapObjectCache = nullptr;
};
