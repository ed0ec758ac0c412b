// A reader of an embedded font program. Readers never own the bytes: the caller keeps them alive
// while the reader is used. They report trouble only by an ok flag or by finding nothing.
#pragma once

class FontFile {
public:
    virtual ~FontFile() = default;
    // The program's font name, or null.
    virtual const char* getName() = 0;
    // 256 glyph names (null where a code has none), owned by the reader.
    virtual const char* const* getEncoding() = 0;
    virtual bool isBitMap() { return false; }
};
