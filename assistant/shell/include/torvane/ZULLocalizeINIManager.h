// The language string table: <language folder>/string.<extension>, else <language folder>/string.h (UTF-16).
#pragma once

#include <torvane/ZULINI.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class ZULLocalizeINIManager {
public:
    explicit ZULLocalizeINIManager(std::shared_ptr<ZULINI> stringINI);

    // Nothing without a folder or an extension, or when neither table file exists.
    static std::shared_ptr<ZULLocalizeINIManager> initWithRootPath(const std::filesystem::path& languageFolder,
        std::string_view languageExtension);

    const std::shared_ptr<ZULINI>& stringINI() const { return m_stringINI; }
    // The text as the table holds it (placeholders not expanded); empty when the key is missing.
    std::string localizedStringForKey(std::string_view key, std::string_view section) const;

private:
    std::shared_ptr<ZULINI> m_stringINI;
};
