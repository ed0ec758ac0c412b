// A compact (CFF) embedded program handed to the platform as a bare CFF font. It reads from the
// program only what maps a code to a glyph: the Top DICT's offsets, the String INDEX and the charset.
// A CID-keyed program with an FDArray but no FDSelect gets a FontName in each Font DICT first.
// Every offset and length taken from the program is checked against its length.
#pragma once

#include "fonts/EmbeddedFontUnit.h"

class EmbeddedFontUnitCIDType0C : public EmbeddedFontUnit {
public:
    // DICT operands kept per operator; more are dropped.
    static constexpr int maxOperands = 48;

    // With a null font no program is read and the unit is failed.
    EmbeddedFontUnitCIDType0C(GfxFontType type, GfxFont* font, unsigned int page);
    ~EmbeddedFontUnitCIDType0C() override;

    unsigned short GetIndex(int cid, unsigned int* unicode) override;

    // Reads the program and, when needed, rewrites it (the buffer and length may be replaced; the
    // buffer is gmalloc'd). A DICT operator that takes a value but has none raises CException -108.
    void GetCharsets(unsigned char** program, int* length);

    int getGlyphCount() const { return m_glyphCount; }
    const unsigned short* getCharset() const { return m_charset; }
    unsigned int getCharStringsOffset() const { return m_charStringsOffset; }
    unsigned int getFDArrayOffset() const { return m_fdArrayOffset; }
    bool hasFDSelect() const { return m_hasFDSelect; }
    int getStringCount() const { return m_nStrings; }
    const char* getString(int i) const { return i >= 0 && i < m_nStrings ? m_strings[i] : nullptr; }

    static int MakeValue(const unsigned char* operand, const unsigned char* end);
    static int GetEncodeByte(const unsigned char* operand, const unsigned char* end);
    // The shortest integer encoding of the value; its length (out is at most 5 bytes).
    static int OperandEncoding(int value, unsigned char* out);

protected:
    // Reads, rewrites and hands the program to the platform.
    void build(GfxFont* font);
    // The string a SID stands for: standard up to 390, then the program's strings; null otherwise.
    const char* stringOfSID(unsigned int sid) const;

    unsigned int m_charsetOffset;
    unsigned int m_charStringsOffset;
    unsigned short* m_charset;
    int m_glyphCount;
    unsigned int m_fdArrayOffset;
    unsigned short m_fontNameSID;
    int m_programLength;
    char** m_strings;
    int m_nStrings;
    bool m_hasFDSelect;

private:
    const unsigned char* GetTopDICT(const unsigned char* program, int length, int* dictLength) const;
    void ReadDictData(const unsigned char* dict, int length);
    void ReadStringINDEX(const unsigned char* index, const unsigned char* end);
    void SetCharsets(const unsigned char* program, int length);
    void SetFDSelect(unsigned char** program, int* length);
};
