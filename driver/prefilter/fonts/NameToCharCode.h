// Glyph name to code: an open-addressing hash that grows when half full.
#pragma once

class NameToCharCode {
public:
    NameToCharCode();
    ~NameToCharCode();
    NameToCharCode(const NameToCharCode&) = delete;
    NameToCharCode& operator=(const NameToCharCode&) = delete;

    // A name already present takes the new code.
    void add(const char* name, unsigned int code);
    // 0 when the name is absent.
    unsigned int lookup(const char* name) const;

    // The hash shared with the standard width tables.
    static unsigned int hashName(const char* name);

private:
    struct Entry {
        char* name;
        unsigned int code;
    };
    int slotOf(const char* name) const;

    Entry* m_tab;
    int m_size;
    int m_len;
};
