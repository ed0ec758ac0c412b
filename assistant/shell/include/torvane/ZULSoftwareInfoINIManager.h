// The software lists of the medium: R/_model/softwareInfo.ini when the model has one, else
// R/_cdres/softwareInfo.ini (ASCII). The model's file replaces the medium's whole, never key by key.
#pragma once

#include <torvane/ZULINI.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZULSoftwareInfoINIManager {
public:
    ZULSoftwareInfoINIManager(std::filesystem::path root, std::shared_ptr<ZULINI> softwareInfoINI);

    // Nothing when the medium has no R/_cdres/softwareInfo.ini (even when the model has its own).
    static std::shared_ptr<ZULSoftwareInfoINIManager> initWithRootPath(const std::filesystem::path& root);

    const std::shared_ptr<ZULINI>& softwareInfoINI() const { return m_softwareInfoINI; }

    std::vector<std::string> essentialSoftwareNames() const;
    std::vector<std::string> individualSoftwareNames() const;
    std::vector<std::string> onlyLocalSoftwareNames() const;

    // R joined with "DIR_M" of the section, "%LANG%" replaced by the preferred language code; nothing
    // when the section has no "DIR_M".
    std::optional<std::filesystem::path> directoryPathForSectionName(std::string_view section) const;

    // The code "%LANG%" stands for; the resource manager sets it once the language is known ("EN" before).
    void setPreferredLanguageCode(std::string code) { m_languageCode = std::move(code); }

private:
    std::filesystem::path m_root;
    std::shared_ptr<ZULINI> m_softwareInfoINI;
    std::string m_languageCode = "EN";
};
