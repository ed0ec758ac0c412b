// The two languages of the launcher and its string table.
//
// The manual language is the one language in which manuals are looked for, for every model: the interface
// language when any installed model has a manual in it, else the first code of manualLanguageCodes() in
// which one has. The string table holds the texts of "LOCALIZE.XML" in the interface language. Both are
// fixed when the one instance is made, on first use, and kept for the run.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CLocalizeStringManager {
public:
    using Strings = std::map<std::string, std::string, std::less<>>;

    static std::shared_ptr<CLocalizeStringManager> sharedManager();

    CLocalizeStringManager();

    const std::string& mLanguageCode() const { return m_languageCode; }
    const Strings& mLocalizableStrings() const { return m_localizableStrings; }

    std::string getInitialLanguageCode() const;
    Strings getInitialLocalizableStrings() const;

    // The 28 codes of the manual folders in the order of the fall-back search.
    static std::span<const std::string_view> manualLanguageCodes();
    // The table of a "LOCALIZE.XML" document in `languageCode`; empty for a document that is not one.
    static Strings localizableStringsFromDocument(std::string_view document, std::string_view languageCode);

private:
    std::string m_languageCode;
    Strings m_localizableStrings;
};
