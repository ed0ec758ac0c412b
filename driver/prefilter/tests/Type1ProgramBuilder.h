// Builds small Type 1 font programs for tests: glyphs given as charstring operations, encrypted as the
// format asks (charstrings with lenIV 4, the private part with eexec), binary after the clear text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace type1 {

// A charstring operand.
inline std::string num(int v)
{
    if (v >= -107 && v <= 107)
        return std::string(1, char(v + 139));
    if (v >= 108 && v <= 1131)
        return {char(((v - 108) >> 8) + 247), char((v - 108) & 0xff)};
    if (v >= -1131 && v <= -108)
        return {char(((-v - 108) >> 8) + 251), char((-v - 108) & 0xff)};
    const auto u = std::uint32_t(v);
    return {char(255), char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

inline std::string op(int code) { return std::string(1, char(code)); }
inline const std::string hsbw = op(13), rlineto = op(5), rmoveto = op(21), closepath = op(9), endchar = op(14);
inline const std::string seac = std::string{char(12), char(6)};

inline std::string encrypt(const std::string& plain, std::uint16_t r)
{
    std::string out;
    for (char c : plain) {
        const auto cipher = std::uint8_t(std::uint8_t(c) ^ (r >> 8));
        r = std::uint16_t((cipher + r) * 52845u + 22719u);
        out.push_back(char(cipher));
    }
    return out;
}

// A box glyph: advance `width`, the rectangle x0..x1 by y0..y1 in 1/1000 em.
inline std::string box(int width, int x0, int y0, int x1, int y1)
{
    return num(x0) + num(width) + hsbw + num(0) + num(y0) + rmoveto + num(x1 - x0) + num(0) + rlineto + num(0)
        + num(y1 - y0) + rlineto + num(x0 - x1) + num(0) + rlineto + closepath + endchar;
}

// The program of a font named `name` with the glyphs (name, charstring) and the standard encoding.
inline std::string program(const std::string& name, const std::vector<std::pair<std::string, std::string>>& glyphs)
{
    std::string clear = "%!PS-AdobeFont-1.0: " + name + " 001.000\n11 dict begin\n/FontName /" + name
        + " def\n/Encoding StandardEncoding def\n/PaintType 0 def\n/FontType 1 def\n"
          "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n/FontBBox {0 0 1000 1000} readonly def\n"
          "currentdict end\ncurrentfile eexec\n";
    std::string priv = "dup /Private 8 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
                       "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n/lenIV 4 def\n"
                       "/MinFeature {16 16} def\n/password 5839 def\n/BlueValues [] def\n/Subrs 0 array ND\n"
                       "2 index /CharStrings " + std::to_string(glyphs.size()) + " dict dup begin\n";
    for (const auto& [glyph, charstring] : glyphs) {
        const std::string encrypted = encrypt(std::string(4, '\0') + charstring, 4330);
        priv += "/" + glyph + " " + std::to_string(encrypted.size()) + " RD " + encrypted + " ND\n";
    }
    priv += "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n";
    std::string trailer;
    for (int i = 0; i < 8; ++i)
        trailer += std::string(64, '0') + "\n";
    trailer += "cleartomark\n";
    return clear + encrypt(std::string(4, '\0') + priv, 55665) + trailer;
}

} // namespace type1
