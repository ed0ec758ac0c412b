// The language string table: <language folder>/string.<extension>, else <language folder>/string.h (UTF-16).
#pragma once

#include <torvane/ZULINI.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class ZULLocalizeINIManager {
public:
    explicit ZULLocalizeINIManager(std::shared_ptr<ZULINI> stringINI);

    // Nothing without a folder or an extension, or when neither table file exists.
    static std::shared_ptr<ZULLocalizeINIManager> initWithRootPath(const std::filesystem::path& languageFolder,
        std::string_view languageExtension);

    const std::shared_ptr<ZULINI>& stringINI() const { return m_stringINI; }
    // The text as the table holds it (placeholders not expanded); empty when the key is missing, which
    // is logged once per key and section ("E:the string table has no KEY in [SECTION]") so that a page
    // that shows nothing tells what the medium lacks. Thread-safe.
    std::string localizedStringForKey(std::string_view key, std::string_view section) const;
    // The keys the table was asked for and lacks, as "[SECTION] KEY", in the order first asked.
    std::vector<std::string> missingKeys() const;

private:
    std::shared_ptr<ZULINI> m_stringINI;
    mutable std::mutex m_missingMutex;
    mutable std::vector<std::string> m_missing;
};
