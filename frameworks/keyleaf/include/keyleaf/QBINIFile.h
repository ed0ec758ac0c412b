// An INI file of the installation medium: its lines in file order, with key lookup by section.
//
// Reading never fails hard: a file that cannot be read or decoded gives an object without entries (and
// the reason in the error slot), and a line that fits no rule becomes an entry of type other. Nothing
// writes INI files back.
#pragma once

#include <keyleaf/QBINIEntry.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Text encodings the callers read INI files in. UTF-8 drops a leading byte-order mark; UTF-16 takes its
// byte order from the mark and is big-endian without one.
enum class QBINIEncoding {
    ASCII,
    UTF8,
    UTF16,
};

class QBINIFile {
public:
    // Larger files are refused as unreadable: medium INI files are a few KB.
    static constexpr std::uintmax_t maximumFileSize = 16 * 1024 * 1024;

    // An empty entry list.
    QBINIFile();
    // Reads and parses `path` as ASCII.
    QBINIFile(const std::filesystem::path& path, std::error_code* error);
    // Reads and parses `path`. When the file cannot be read or decoded the object has no entries and
    // `error` (when given) holds why; after a successful read `error` is cleared, so a slot reused from
    // an earlier failed call never discards a good file.
    QBINIFile(const std::filesystem::path& path, QBINIEncoding encoding, std::error_code* error);
    virtual ~QBINIFile() = default;

    static std::shared_ptr<QBINIFile> initWithContentsOfFile(const std::filesystem::path& path, std::error_code* error);
    static std::shared_ptr<QBINIFile> initWithContentsOfFile(
        const std::filesystem::path& path, QBINIEncoding encoding, std::error_code* error);

    // Cuts `text` (UTF-8) at every newline character (LF, CR, VT, FF, NEL, LS, PS; CR LF is two cuts) and
    // appends one entry per piece, empty pieces included. An absent text appends nothing.
    void parseINIString(std::optional<std::string_view> text);

    const std::vector<std::shared_ptr<const QBINIEntry>>& entries() const { return m_entries; }

    // Keys of all key=value lines in file order, duplicates kept, sections ignored.
    std::vector<std::string> allKeys() const;

    // The value of the first key=value line with this key under a header of this section (exact,
    // case-sensitive; a section that occurs twice is searched as one, in file order). Keys before the
    // first header never match, and nothing matches when no section is asked for.
    virtual std::optional<std::string> valueForKey(std::string_view key, std::optional<std::string_view> section) const;

    // Decodes file bytes to UTF-8 text; nothing (and `error` set) when they are not valid in `encoding`.
    static std::optional<std::string> decodeText(std::string_view bytes, QBINIEncoding encoding, std::error_code& error);

private:
    void readContentsOfFile(const std::filesystem::path& path, QBINIEncoding encoding, std::error_code* error);

    std::vector<std::shared_ptr<const QBINIEntry>> m_entries;
};
