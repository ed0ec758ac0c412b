// Reads the name and built-in encoding from the clear-text header of a Type 1 font program.
#pragma once

#include "fonts/FontFile.h"

class Type1FontFile : public FontFile {
public:
    // Clear-text lines read before giving up.
    static constexpr int maxHeaderLines = 100;
    static constexpr int maxEncodingLines = 300;

    Type1FontFile(const char* file, int len);
    ~Type1FontFile() override;

    const char* getName() override { return m_name; }
    const char* const* getEncoding() override { return m_encoding; }

private:
    char* m_name;
    char* m_encoding[256];
};
