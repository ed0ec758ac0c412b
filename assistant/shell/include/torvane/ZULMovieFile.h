// The playing time of a movie file, read from the movie header ("mvhd") of an MP4 or QuickTime file.
//
// The headless kit decodes no pictures; a player needs only how long one pass lasts. The reader walks the
// file's boxes without reading more than their headers and the movie header, refuses boxes whose sizes
// run past the file or below their own header, and visits a bounded number of boxes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

class ZULMovieFile {
public:
    static constexpr std::size_t maximumBoxes = 4096;

    // Nothing when the file cannot be read, has no movie header, or its time scale is 0.
    static std::optional<std::chrono::milliseconds> durationOfFile(const std::filesystem::path& path);
    // The same over bytes in memory (the whole file).
    static std::optional<std::chrono::milliseconds> durationOfBytes(std::string_view bytes);
};
