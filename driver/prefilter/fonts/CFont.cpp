// The font configuration of a prefilter job.
#include "fonts/CFont.h"

#include "fonts/BuiltinFontTables.h"
#include "fonts/CMap.h"
#include "fonts/CMapCache.h"
#include "fonts/CharCodeToUnicode.h"
#include "fonts/CharCodeToUnicodeCache.h"
#include "fonts/FontEncodingTables.h"
#include "fonts/FontText.h"
#include "fonts/NameToCharCode.h"
#include "fonts/UnicodeMap.h"
#include "fonts/UnicodeMapCache.h"
#include "pdf/GHash.h"
#include "pdf/GList.h"
#include "pdf/GString.h"

#include <cstring>
#include <unordered_map>

namespace {

// Answers a job's font questions from tables that are built in and then extended line by line from
// a configuration file. The constructor runs InitializeFont, which keeps the path and calls
// SetupFontParam; that creates the tables and caches before parseFile hands each line to the
// parser for its keyword. The map getters look in a resident table or a cache first and go to a
// configured file on a miss, and CMap parsing calls back here to find its files. TerminateFont
// frees the tables, while a shared registry ties a PrintParameter to the CFont attached to it.
std::unordered_map<PrintParameter*, CFont*>& registry()
{
    // Created on the first call and shared by of, attach and detach; it holds plain pointers and
    // owns neither side.
    static std::unordered_map<PrintParameter*, CFont*> map;
    return map;
}

// Frees the strings as well as the list, which holds them only as untyped pointers. Null is
// accepted, so TerminateFont can run on members it has already cleared.
void deleteStrings(GList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->getLength(); ++i)
        delete static_cast<GString*>(list->get(i));
    delete list;
}

// Deletes the values of a table as the given kind, then the table (which owns or not its keys).
template <typename T> void deleteValues(GHash* hash, void (*release)(T*))
{
    if (!hash)
        return;
    GHashIter* iter;
    GString* key;
    void* value;
    hash->startIter(&iter);
    // The values are released before the table goes, because the table knows them only as void
    // pointers and cannot free them itself.
    while (hash->getNext(&iter, &key, &value))
        release(static_cast<T*>(value));
    delete hash;
}

void deleteString(GString* s) { delete s; }
void deleteFolderList(GList* list) { deleteStrings(list); }
// Drops only the table's own reference; a caller that still holds one from getUnicodeMap keeps the
// map alive.
void releaseMap(UnicodeMap* map) { map->decRefCnt(); }

// Splits a configuration line into tokens; a token starting with a quote runs to the same quote.
GList* tokenize(const char* line)
{
    GList* tokens = new GList();
    const char* p = line;
    while (*p) {
        // The test of *p must come first: strchr also finds the terminating zero of its set, so
        // without it the scan would run past the end of the line.
        while (*p && strchr(" \t\r\n", *p))
            ++p;
        if (!*p)
            break;
        const char* start;
        const char* end;
        // For example, cMapDir Japan "/my maps" gives three tokens, the last being /my maps
        // without its quotes. A quote that is not closed runs to the end of the line.
        if (*p == '"' || *p == '\'') {
            char quote = *p++;
            start = p;
            while (*p && *p != quote)
                ++p;
            end = p;
            if (*p)
                ++p;
        } else {
            start = p;
            while (*p && !strchr(" \t\r\n", *p))
                ++p;
            end = p;
        }
        tokens->append(new GString(start, int(end - start)));
    }
    return tokens;
}

// The list keeps ownership of the string, and the index is not checked here, so callers test the
// token count first.
GString* tokenAt(GList* tokens, int i) { return static_cast<GString*>(tokens->get(i)); }

// Replaces the entry of a table that owns its keys.
void replaceEntry(GHash* hash, GString* key, GString* value)
{
    // The old value is taken out and freed before the new one goes in, so a later configuration
    // line for the same key wins. Both key and value pass to the table and must be copies the
    // caller gives up.
    if (GString* old = static_cast<GString*>(hash->remove(key)))
        delete old;
    hash->add(key, value);
}

} // namespace

CFont::CFont(const char* rcFile) { InitializeFont(rcFile); }

CFont::~CFont() { TerminateFont(); }

CFont* CFont::of(PrintParameter* parameters)
{
    // Uses find rather than the index operator, which would insert a null entry for an unknown
    // job.
    auto it = registry().find(parameters);
    return it == registry().end() ? nullptr : it->second;
}

// A second call for the same parameters replaces the first entry without deleting the earlier
// CFont.
void CFont::attach(PrintParameter* parameters, CFont* fonts) { registry()[parameters] = fonts; }

// Must be called before the CFont is deleted, since of would otherwise keep returning the old
// pointer.
void CFont::detach(PrintParameter* parameters) { registry().erase(parameters); }

int CFont::InitializeFont(const char* rcFile)
{
    // A null path is stored as an empty string, which SetupFontParam takes to mean that there is
    // no file to read.
    rcFilePath = new GString(rcFile ? rcFile : "");
    return SetupFontParam();
}

int CFont::SetupFontParam()
{
    initBuiltinFontTables();

    macRomanCodes = new NameToCharCode();
    // Counts down, so a name that stands at two codes is added last with the lower one. Codes
    // without a name are skipped.
    for (int code = 255; code >= 0; --code) {
        if (macRomanEncoding[code])
            macRomanCodes->add(macRomanEncoding[code], unsigned(code));
    }

    glyphNameUnicodes = new NameToCharCode();
    // True makes the table own its keys, which is why the parse methods add copies.
    cidToUnicodeFiles = new GHash(true);
    unicodeToUnicodeFiles = new GHash(true);
    // This table does not own its keys: they are the strings that getEncodingName returns from the
    // maps themselves.
    builtinUnicodeMaps = new GHash(false);
    unicodeMapFiles = new GHash(true);
    cMapFolders = new GHash(true);
    toUnicodeFolders = new GList();
    // None of the resident maps below has this name, so by default getTextEncoding goes on to
    // encodingMapCache.
    textEncodingName = new GString("Shift-JIS");
    fontFolders = new GList();
    numericCharNames = 1;
    cidUnicodeCache = new CharCodeToUnicodeCache(4);
    unicodeRemapCache = new CharCodeToUnicodeCache(4);
    encodingMapCache = new UnicodeMapCache();
    cMapObjectCache = new CMapCache();

    for (int i = 0; i < nameToUnicodeTabSize; ++i)
        glyphNameUnicodes->add(nameToUnicodeTab[i].name, nameToUnicodeTab[i].u);

    // The first four maps read range tables, the last two call a conversion function. The
    // reference each one is created with belongs to builtinUnicodeMaps.
    UnicodeMap* maps[] = {
        new UnicodeMap("Latin1", false, latin1UnicodeMapRanges, latin1UnicodeMapRangesLen),
        new UnicodeMap("ASCII7", false, ascii7UnicodeMapRanges, ascii7UnicodeMapRangesLen),
        new UnicodeMap("Symbol", false, symbolUnicodeMapRanges, symbolUnicodeMapRangesLen),
        new UnicodeMap("ZapfDingbats", false, zapfDingbatsUnicodeMapRanges, zapfDingbatsUnicodeMapRangesLen),
        new UnicodeMap("UTF-8", true, &mapUTF8),
        new UnicodeMap("UCS-2", true, &mapUCS2),
    };
    for (UnicodeMap* map : maps)
        builtinUnicodeMaps->add(map->getEncodingName(), map);

    // The file is read last because its lines add to the tables created above. A file that does
    // not open is passed over, and the result is 0 either way.
    if (rcFilePath->getLength() > 0) {
        if (FILE* f = fopen(rcFilePath->getCString(), "r")) {
            parseFile(rcFilePath, f);
            fclose(f);
        }
    }
    return 0;
}

int CFont::TerminateFont()
{
    delete cMapObjectCache;
    delete encodingMapCache;
    delete unicodeRemapCache;
    delete cidUnicodeCache;
    deleteStrings(fontFolders);
    delete textEncodingName;
    deleteStrings(toUnicodeFolders);
    deleteValues<GList>(cMapFolders, &deleteFolderList);
    deleteValues<GString>(unicodeMapFiles, &deleteString);
    deleteValues<UnicodeMap>(builtinUnicodeMaps, &releaseMap);
    deleteValues<GString>(unicodeToUnicodeFiles, &deleteString);
    deleteValues<GString>(cidToUnicodeFiles, &deleteString);
    delete glyphNameUnicodes;
    delete macRomanCodes;
    delete rcFilePath;
    // Clearing the members lets the destructor run this again after an explicit call: deleting
    // null does nothing, and the helpers return on null.
    cMapObjectCache = nullptr;
    encodingMapCache = nullptr;
    unicodeRemapCache = nullptr;
    cidUnicodeCache = nullptr;
    fontFolders = nullptr;
    textEncodingName = nullptr;
    toUnicodeFolders = nullptr;
    cMapFolders = nullptr;
    unicodeMapFiles = nullptr;
    builtinUnicodeMaps = nullptr;
    unicodeToUnicodeFiles = nullptr;
    cidToUnicodeFiles = nullptr;
    glyphNameUnicodes = nullptr;
    macRomanCodes = nullptr;
    rcFilePath = nullptr;
    return 0;
}

void CFont::parseFile(GString* fileName, FILE* f, int depth)
{
    char buf[512];
    int line = 1;
    while (getLine(buf, sizeof(buf), f)) {
        GList* tokens = tokenize(buf);
        // The count is tested first, as a blank line gives no tokens at all. Lines whose first
        // token starts with # are comments.
        if (tokens->getLength() > 0 && tokenAt(tokens, 0)->getChar(0) != '#') {
            const char* cmd = tokenAt(tokens, 0)->getCString();
            if (!strcmp(cmd, "include")) {
                // The top file has depth 0, so includes are followed at depths 0 to 7 and a file
                // that includes itself stops after eight further levels.
                if (tokens->getLength() == 2 && depth < maxIncludeDepth) {
                    GString* path = tokenAt(tokens, 1);
                    // The path is opened as written, so a relative one starts from the working
                    // directory and not from the including file's folder.
                    if (FILE* f2 = fopen(path->getCString(), "r")) {
                        parseFile(path, f2, depth + 1);
                        fclose(f2);
                    }
                }
            } else if (!strcmp(cmd, "nameToUnicode")) {
                parseNameToUnicode(tokens, fileName, line);
            } else if (!strcmp(cmd, "cidToUnicode")) {
                parseCIDToUnicode(tokens, fileName, line);
            } else if (!strcmp(cmd, "unicodeMap")) {
                parseUnicodeMap(tokens, fileName, line);
            } else if (!strcmp(cmd, "cMapDir")) {
                parseCMapDir(tokens, fileName, line);
            } else if (!strcmp(cmd, "toUnicodeDir")) {
                parseToUnicodeDir(tokens, fileName, line);
            }
        }
        // Frees the text that cmd and the parsers' arguments point into, so whatever a parser
        // keeps has to be a copy.
        deleteStrings(tokens);
        ++line;
    }
}

void CFont::parseNameToUnicode(GList* tokens, GString*, int)
{
    // A line with the wrong number of tokens is dropped without a message, as in the other parse
    // methods.
    if (tokens->getLength() != 2)
        return;
    FILE* f = fopen(tokenAt(tokens, 1)->getCString(), "r");
    if (!f)
        return;
    char buf[256];
    while (getLine(buf, sizeof(buf), f)) {
        char* save = nullptr;
        char* tok1 = strtok_r(buf, " \t\r\n", &save);
        char* tok2 = tok1 ? strtok_r(nullptr, " \t\r\n", &save) : nullptr;
        unsigned int u;
        // The code comes first and the name second: "0041 A" maps the name A to 0x41. Lines with
        // fewer than two tokens or a bad number are skipped.
        if (tok2 && parseHex(tok1, int(strlen(tok1)), &u))
            glyphNameUnicodes->add(tok2, u);
    }
    fclose(f);
}

void CFont::parseCIDToUnicode(GList* tokens, GString*, int)
{
    if (tokens->getLength() != 3)
        return;
    // Only the file name is stored; the file is opened when getCIDToUnicode or getCIDToUnicodeFile
    // asks for the collection.
    replaceEntry(cidToUnicodeFiles, tokenAt(tokens, 1)->copy(), tokenAt(tokens, 2)->copy());
}

void CFont::parseUnicodeMap(GList* tokens, GString*, int)
{
    if (tokens->getLength() != 3)
        return;
    replaceEntry(unicodeMapFiles, tokenAt(tokens, 1)->copy(), tokenAt(tokens, 2)->copy());
}

void CFont::parseCMapDir(GList* tokens, GString*, int)
{
    if (tokens->getLength() != 3)
        return;
    GString* collection = tokenAt(tokens, 1);
    // Unlike the single-file tables, repeated lines for one collection add up: the first creates
    // the list and later ones append to it. openIn searches the folders in that order.
    GList* list = static_cast<GList*>(cMapFolders->lookup(collection));
    if (!list) {
        list = new GList();
        cMapFolders->add(collection->copy(), list);
    }
    list->append(tokenAt(tokens, 2)->copy());
}

void CFont::parseToUnicodeDir(GList* tokens, GString*, int)
{
    if (tokens->getLength() != 2)
        return;
    toUnicodeFolders->append(tokenAt(tokens, 1)->copy());
}

GString* CFont::GetRCFilePath() { return rcFilePath; }

unsigned int CFont::getMacRomanCharCode(const char* charName) { return macRomanCodes->lookup(charName); }

unsigned int CFont::mapNameToUnicode(const char* charName) { return glyphNameUnicodes->lookup(charName); }

int CFont::getMapNumericCharNames() { return numericCharNames; }

void CFont::setMapNumericCharNames(int map) { numericCharNames = map; }

void CFont::setTextEncoding(const char* encodingName)
{
    // The name is not checked here; whether a map exists for it shows only when getTextEncoding
    // looks it up.
    delete textEncodingName;
    textEncodingName = new GString(encodingName);
}

UnicodeMap* CFont::getResidentUnicodeMap(GString* encodingName)
{
    return static_cast<UnicodeMap*>(builtinUnicodeMaps->lookup(encodingName));
}

UnicodeMap* CFont::getUnicodeMap(GString* encodingName)
{
    if (UnicodeMap* map = getResidentUnicodeMap(encodingName)) {
        // getResidentUnicodeMap adds no reference, so one is added here to give the caller the
        // same duty to release it as with a map from the cache.
        map->incRefCnt();
        return map;
    }
    return encodingMapCache->getUnicodeMap(encodingName, this);
}

UnicodeMap* CFont::getTextEncoding() { return getUnicodeMap(textEncodingName); }

CMap* CFont::getCMap(GString* collection, GString* cMapName)
{
    return cMapObjectCache->getCMap(collection, cMapName, this);
}

CharCodeToUnicode* CFont::getCIDToUnicode(GString* collection)
{
    // A hit returns at once. A failure to open or parse is not remembered, so the next request
    // tries the file again.
    if (CharCodeToUnicode* ctu = cidUnicodeCache->getCharCodeToUnicode(collection))
        return ctu;
    GString* fileName = static_cast<GString*>(cidToUnicodeFiles->lookup(collection));
    if (!fileName)
        return nullptr;
    CharCodeToUnicode* ctu = CharCodeToUnicode::parseCIDToUnicode(fileName, collection);
    if (ctu)
        cidUnicodeCache->add(ctu);
    return ctu;
}

CharCodeToUnicode* CFont::getUnicodeToUnicode(GString* fontName)
{
    GHashIter* iter;
    GString* key;
    void* value;
    GString* fileName = nullptr;
    unicodeToUnicodeFiles->startIter(&iter);
    while (unicodeToUnicodeFiles->getNext(&iter, &key, &value)) {
        // A key matches anywhere in the font name: Gothic would match MyGothic-Bold. If several
        // keys match, the first in the table's iteration order is taken.
        if (strstr(fontName->getCString(), key->getCString())) {
            fileName = static_cast<GString*>(value);
            // Needed because the loop is left before getNext has run to its end.
            unicodeToUnicodeFiles->killIter(&iter);
            break;
        }
    }
    if (!fileName)
        return nullptr;
    // The cache is searched by file name, the tag parseUnicodeToUnicode gives its result, so fonts
    // that lead to the same file share one table.
    if (CharCodeToUnicode* ctu = unicodeRemapCache->getCharCodeToUnicode(fileName))
        return ctu;
    CharCodeToUnicode* ctu = CharCodeToUnicode::parseUnicodeToUnicode(fileName);
    if (ctu)
        unicodeRemapCache->add(ctu);
    return ctu;
}

GString* CFont::findFontFile(GString* fontName, const char** exts)
{
    for (int i = 0; i < fontFolders->getLength(); ++i) {
        // The extensions end with a null pointer. Each is tried in one folder before the next
        // folder, so folder order outranks extension order.
        for (const char** ext = exts; ext && *ext; ++ext) {
            GString* path = appendToPath(static_cast<GString*>(fontFolders->get(i))->copy(), fontName->getCString());
            path->append(*ext);
            // Opening is only a test that the file can be read; the handle is closed at once and
            // the path returned.
            if (FILE* f = fopen(path->getCString(), "rb")) {
                fclose(f);
                return path;
            }
            delete path;
        }
    }
    return nullptr;
}

FILE* CFont::openIn(GList* folders, GString* name)
{
    // Folders may be null, as when findCMapFile looks up a collection that has no cMapDir line.
    for (int i = 0; folders && i < folders->getLength(); ++i) {
        GString* path = appendToPath(static_cast<GString*>(folders->get(i))->copy(), name->getCString());
        FILE* f = fopen(path->getCString(), "r");
        delete path;
        if (f)
            return f;
    }
    return nullptr;
}

FILE* CFont::findToUnicodeFile(GString* name) { return openIn(toUnicodeFolders, name); }

FILE* CFont::findCMapFile(GString* collection, GString* cMapName)
{
    return openIn(static_cast<GList*>(cMapFolders->lookup(collection)), cMapName);
}

FILE* CFont::getUnicodeMapFile(GString* encodingName)
{
    GString* fileName = static_cast<GString*>(unicodeMapFiles->lookup(encodingName));
    // An encoding without an entry and a file that cannot be opened both give null.
    return fileName ? fopen(fileName->getCString(), "r") : nullptr;
}

FILE* CFont::getCIDToUnicodeFile(GString* collection)
{
    GString* fileName = static_cast<GString*>(cidToUnicodeFiles->lookup(collection));
    return fileName ? fopen(fileName->getCString(), "r") : nullptr;
}
