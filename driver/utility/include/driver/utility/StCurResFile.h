// Saves and restores the current classic resource file; an empty shell on this system, which has no
// resource files: nothing is ever saved.
#pragma once

#include <cstdint>

class StCurResFile {
public:
    StCurResFile(std::int16_t refNum = -1, unsigned char saveNow = 0)
    {
        if (saveNow)
            SaveCurResFile(refNum);
    }
    void SaveCurResFile(std::int16_t) { m_saved = -1; }
    std::int16_t GetSaved() const { return m_saved; }

private:
    std::int16_t m_saved = -1;
};
