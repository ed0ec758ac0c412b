// An INI file of the installation medium whose values lose one pair of surrounding double quotes.
#pragma once

#include <keyleaf/QBINIFile.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULINI : public QBINIFile {
public:
    using QBINIFile::QBINIFile;

    // The file read in `encoding`; nothing when there is no regular file at `path` or when it cannot be
    // read or decoded in `encoding` (logged).
    static std::shared_ptr<ZULINI> iniWithExistingFile(const std::filesystem::path& path, QBINIEncoding encoding);

    // The base class's value; a value that both begins and ends with a double quote loses that pair.
    std::optional<std::string> valueForKey(std::string_view key, std::optional<std::string_view> section) const override;

    // The values of the keys "1", "2", "3" ... of `section`, up to the first missing key.
    std::vector<std::string> numberedValuesInSection(std::string_view section) const;

    // `text` without one pair of surrounding double quotes (a lone '"' is kept).
    static std::string_view removingQuotes(std::string_view text);
};
