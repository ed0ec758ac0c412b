// Whole-file reading with a size limit, and writing that never leaves a half-written file behind.
#pragma once

#include <platform/core/Error.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class File {
public:
    // Reads the whole file. A file larger than `maxSize` bytes is refused (code EFBIG) before it is read.
    static Expected<std::string> read(const std::filesystem::path& path, std::size_t maxSize);

    // Writes `contents` to a temporary file in the same folder, flushes it to disk and renames it over
    // `path`. On any failure the temporary file is removed and whatever stood at `path` is untouched.
    // The new file gets `mode` when one is given, else 0644 or the mode of the file it replaces. A link at
    // `path` is replaced itself, never followed.
    static Expected<void> writeAtomically(const std::filesystem::path& path, std::string_view contents,
        std::optional<unsigned> mode = std::nullopt);
};

} // namespace platform
