// The archive format of the stand-in installer's packages and the stand-in disk-image tool's images: a
// folder tree sealed with the SHA-256 digest of its contents.
//
//   "NVSEAL1\n"
//   key " " value "\n" ...          ("sha256" = hex digest of the body, required; "volume" = a name)
//   "\n"
//   body: entries, each "D <mode> <path>\n" for a folder or "F <mode> <size> <path>\n" and <size> bytes
//
// Paths are relative, "/"-separated, without "." or ".." or empty parts; there are no links. read()
// refuses, with a clear message, a file that is not of this form, whose digest does not match, or whose
// header, paths or entry count pass the limits below; it never reads beyond the data it was given.
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sealedarchive {

struct Entry {
    bool folder = false;
    unsigned mode = 0644;
    std::string path;
    std::string_view data; // a view into the archive's bytes
};

struct Archive {
    std::map<std::string, std::string> header;
    std::vector<Entry> entries;
    std::uint64_t totalBytes = 0;
};

constexpr std::string_view errorDomain = "sealed-archive";
constexpr std::size_t maximumEntries = 100000;
constexpr std::size_t maximumPath = 1024;
constexpr std::size_t maximumHeader = 4096;

// Reads `bytes` (which must outlive the result).
platform::Expected<Archive> read(std::string_view bytes);

// Seals the tree below `folder` (links are refused) with the given header entries.
platform::Expected<std::string> write(const std::filesystem::path& folder, const std::map<std::string, std::string>& header);

// Writes the entries below `target`, folders first as they come, each file through a temporary file and
// a rename; `progress` hears the bytes written so far. Refuses to write through a link found in `target`.
platform::Expected<void> extract(const Archive& archive, const std::filesystem::path& target,
    const std::function<void(std::uint64_t written)>& progress = {});

std::string sha256Hex(std::string_view bytes);

} // namespace sealedarchive
