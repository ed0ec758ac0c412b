// The framework's own string tables: texts such as "CentralizationLanguageCode" per user-interface language.
#pragma once

#include <string>
#include <string_view>

class QBCenResources {
public:
    static constexpr const char* bundleIdentifier = "com.norvo.Updraft";
    static constexpr const char* tableName = "Updraft";

    // The text of `key` in the table "Updraft" of the framework's bundle for the preferred languages;
    // `fallback` when there is no bundle or no entry.
    static std::string localizedString(std::string_view key, std::string_view fallback);
    // "CentralizationLanguageCode", "EN" by default.
    static std::string centralizationLanguageCode();
    // "SoftwareInfoLanguageCode", "EN" by default.
    static std::string softwareInfoLanguageCode();
};
