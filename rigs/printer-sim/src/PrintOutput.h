// Where the simulated printer keeps the print data it receives: appended to one file, so that a test can
// read what reached the printer.
#pragma once

#include <string>
#include <string_view>

namespace printersim {

// Appends `bytes` to the file at `path` (made when missing); false when it cannot be written.
bool appendPrintData(const std::string& path, std::string_view bytes);

} // namespace printersim
