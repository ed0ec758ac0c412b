// The languages of the medium (R/_cdres/_style/LanguageInfo.ini, UTF-8): which edition ships which
// language, and the extension of each language's string table.
#pragma once

#include <torvane/ZULINI.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZULLanguageInfoINIManager {
public:
    ZULLanguageInfoINIManager(std::shared_ptr<ZULINI> languageInfoINI, std::string_view languageCode,
        std::string_view edition);

    // Nothing when LanguageInfo.ini is missing. The preferred language is `languageCode` when the
    // edition ships it, else "EN".
    static std::shared_ptr<ZULLanguageInfoINIManager> initWithRootPath(const std::filesystem::path& root,
        std::string_view languageCode, std::string_view edition);

    const std::shared_ptr<ZULINI>& languageInfoINI() const { return m_languageInfoINI; }
    const std::string& preferredLanguageCode() const { return m_preferredLanguageCode; }
    // "LangExt" of the preferred language; empty when it has none.
    std::string preferredLanguageExtention() const;
    // "Support" of the language's section ANDed with the edition as flag masks is not zero.
    bool isDeliveryDestination(std::string_view edition, std::string_view languageCode) const;
    std::optional<std::string> modelValueForKey(std::string_view key, std::string_view section) const;

private:
    std::shared_ptr<ZULINI> m_languageInfoINI;
    std::string m_preferredLanguageCode;
};
