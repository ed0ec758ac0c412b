// Type 1 clear-text header reader.
#include "fonts/Type1FontFile.h"

#include "fonts/FontEncodingTables.h"
#include "pdf/gmem.h"

#include <cstring>
#include <string>

namespace {

// Walks lines ending at CR, LF or both; empty lines are skipped.
class LineReader {
public:
    // Scans the text header of a Type 1 font once, in the constructor, and keeps the font name and
    // 256 encoding names for the getters. LineReader hands out one line at a time, and the main
    // loop and the encoding array loop share it, so lines taken by the inner loop are gone for the
    // outer one. Reading stops after the first encoding found, so a /FontName counts only if it
    // comes earlier.
    LineReader(const char* p, int len)
        : m_p(p)
        , m_end(p + len)
    {
    }
    bool next(std::string* line, size_t maxLen)
    {
        while (m_p < m_end && (*m_p == '\r' || *m_p == '\n'))
            ++m_p;
        if (m_p >= m_end)
            return false;
        const char* start = m_p;
        while (m_p < m_end && *m_p != '\r' && *m_p != '\n')
            ++m_p;
        size_t n = size_t(m_p - start);
        // A long line is cut to maxLen, but m_p is already at its end, so the remainder does not
        // turn up as a line of its own.
        line->assign(start, n < maxLen ? n : maxLen);
        return true;
    }

private:
    const char* m_p;
    const char* m_end;
};

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

bool isSpace(char c) { return c == ' ' || c == '\t'; }

} // namespace

Type1FontFile::Type1FontFile(const char* file, int len)
    : m_name(nullptr)
{
    for (char*& name : m_encoding)
        name = nullptr;
    LineReader lines(file, len);
    std::string line;
    bool haveEncoding = false;
    for (int i = 0; i < maxHeaderLines && !haveEncoding && lines.next(&line, std::string::npos); ++i) {
        if (startsWith(line, "/FontName")) {
            std::string head = line.substr(0, 255);
            // The search starts at 1 to pass the slash of /FontName itself. In "/FontName /Foo
            // def" it finds the slash at 10, the name ends at 14, and three characters, "Foo", are
            // kept.
            size_t slash = head.find('/', 1);
            if (slash != std::string::npos && !m_name) {
                size_t end = head.find_first_of(" \t\r\n", slash + 1);
                std::string name = head.substr(slash + 1, end == std::string::npos ? std::string::npos : end - slash - 1);
                m_name = copyString(name.c_str());
            }
        } else if (startsWith(line, "/Encoding StandardEncoding def")) {
            // The entries are still null here because the outer loop ends at the first encoding,
            // so nothing has to be freed.
            for (int code = 0; code < 256; ++code) {
                if (standardEncoding[code])
                    m_encoding[code] = copyString(standardEncoding[code]);
            }
            haveEncoding = true;
        } else if (startsWith(line, "/Encoding 256 array")) {
            for (int j = 0; j < maxEncodingLines && lines.next(&line, 255); ++j) {
                size_t p = 0;
                while (p < line.size() && isSpace(line[p]))
                    ++p;
                if (line.compare(p, 3, "dup") == 0) {
                    p += 3;
                    while (p < line.size() && isSpace(line[p]))
                        ++p;
                    size_t digits = p;
                    int code = 0;
                    // Stopping once code reaches 256 keeps a long run of digits from overflowing
                    // the int.
                    while (p < line.size() && line[p] >= '0' && line[p] <= '9' && code < 256)
                        code = code * 10 + (line[p++] - '0');
                    if (p == digits || code >= 256 || (p < line.size() && line[p] >= '0' && line[p] <= '9'))
                        continue;
                    while (p < line.size() && isSpace(line[p]))
                        ++p;
                    // "dup 65 /A put" passes and stores "A" at 65. A code in radix form such as
                    // 8#101 stops at the "#" and the line is skipped.
                    if (p >= line.size() || line[p] != '/')
                        continue;
                    size_t start = ++p;
                    while (p < line.size() && !isSpace(line[p]))
                        ++p;
                    gfree(m_encoding[code]);
                    m_encoding[code] = copyString(line.substr(start, p - start).c_str());
                } else {
                    // Looks at the second word of a line that is not a dup entry, so "readonly
                    // def" ends the array while a "for" loop line is passed over.
                    size_t t = line.find_first_not_of(" \t", line.find_first_of(" \t", p));
                    if (t != std::string::npos && line.compare(t, 3, "def") == 0)
                        break;
                }
            }
            haveEncoding = true;
        }
    }
}

Type1FontFile::~Type1FontFile()
{
    gfree(m_name);
    for (char* name : m_encoding)
        gfree(name);
}
