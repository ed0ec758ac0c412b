// Builds small compact font programs for tests and fuzz seeds: header, Name, Top DICT, String and
// global subroutine INDEXes, then a tail whose offsets the Top DICT may name (integers in the 5-byte
// form, so the layout does not depend on the values).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cff {

inline std::string index(const std::vector<std::string>& entries)
{
    std::string out{char(entries.size() >> 8), char(entries.size() & 0xff)};
    if (entries.empty())
        return out;
    out.push_back(1);
    unsigned offset = 1;
    out.push_back(char(offset));
    for (const std::string& e : entries) {
        offset += unsigned(e.size());
        out.push_back(char(offset));
    }
    for (const std::string& e : entries)
        out += e;
    return out;
}

inline std::string int5(int v)
{
    return {char(29), char((unsigned(v) >> 24) & 0xff), char((unsigned(v) >> 16) & 0xff), char((unsigned(v) >> 8) & 0xff),
        char(unsigned(v) & 0xff)};
}

inline std::string int3(int v) { return {char(28), char((v >> 8) & 0xff), char(v & 0xff)}; }

inline std::string u16(unsigned v) { return {char((v >> 8) & 0xff), char(v & 0xff)}; }

// topDict(tailStart) gives the Top DICT bytes for a tail placed at tailStart.
inline std::string program(const std::function<std::string(int)>& topDict, const std::vector<std::string>& strings,
    const std::string& tail)
{
    auto layout = [&](int tailStart) {
        std::string out{1, 0, 4, 1};
        out += index({"Test"});
        out += index({topDict(tailStart)});
        out += index(strings);
        out += index({});
        return out;
    };
    int tailStart = int(layout(0).size());
    return layout(tailStart) + tail;
}

// A CharStrings INDEX of n empty-ish glyphs (each one endchar byte).
inline std::string charStrings(int n) { return index(std::vector<std::string>(size_t(n), std::string(1, char(14)))); }

} // namespace cff
