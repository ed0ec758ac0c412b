// The system icons' PNG bytes, built into the library from resources/icons.
#pragma once

#include <cstddef>

namespace platform::ui {

struct SystemIconEntry {
    const char* name; // "<type>-<pixels>"
    const unsigned char* bytes;
    std::size_t size;
};

extern const SystemIconEntry systemIconTable[];
extern const std::size_t systemIconCount;

} // namespace platform::ui
