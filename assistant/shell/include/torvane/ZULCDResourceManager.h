// The resource tree of the installation medium: its root, one manager per INI file, paths into the tree
// and localized strings with their placeholders expanded.
//
// One per process through sharedManager(), made on first use and kept for the run. When the tree lacks a
// required file the manager is not made, and sharedManager() answers nothing for the rest of the run.
// Reading happens once, at creation; afterwards every member may be called from any thread.
#pragma once

#include <torvane/ZULLanguageInfoINIManager.h>
#include <torvane/ZULLocalizeINIManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSoftwareInfoINIManager.h>
#include <torvane/ZULStyleINIManager.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULCDResourceManager {
public:
    using Path = std::optional<std::filesystem::path>;

    // Placeholder labels nest at most this deep; a label met again while it is being expanded stays as
    // written, so a table whose labels refer back to themselves still gives a finite text.
    static constexpr int maximumExpansionDepth = 8;
    // One lookup expands at most this many labels and gives at most this much text, so labels that name
    // each other many times over still give a short answer quickly; a label past either limit stays as written.
    static constexpr int maximumExpansions = 256;
    static constexpr std::size_t maximumExpandedLength = 16 * 1024;

    // Reads the tree at `root` for the user's `languageCode`; nothing when a required file is missing.
    static std::shared_ptr<ZULCDResourceManager> initWithRootPath(const std::filesystem::path& root,
        std::string_view languageCode);
    // The root and language as the program finds them: test mode's "CDPath" and "LanguageCode" when set;
    // else the root is the application bundle's resources plus "data" in the external-caller mode and
    // the folder holding the application bundle otherwise, and the language the bundle's own localized
    // "LanguageCode".
    static std::shared_ptr<ZULCDResourceManager> init();
    static std::shared_ptr<ZULCDResourceManager> sharedManager();

    // Whether the external-caller mode is on, asked when the root is found; the application installs it.
    static void setHalvernModeProvider(std::function<bool()> provider);
    // Whether the second accessory-configuration search found the printer; the page sequencer installs it.
    static void setWAC2FoundProvider(std::function<bool()> provider);

    const std::shared_ptr<ZULModelINIManager>& modelManager() const { return m_modelManager; }
    const std::shared_ptr<ZULSoftwareInfoINIManager>& softwareInfoManager() const { return m_softwareInfoManager; }
    const std::shared_ptr<ZULLocalizeINIManager>& localizeManager() const { return m_localizeManager; }
    const std::shared_ptr<ZULStyleINIManager>& styleManager() const { return m_styleManager; }
    const std::shared_ptr<ZULLanguageInfoINIManager>& languageInfoManager() const { return m_languageInfoManager; }
    const std::string& rootPath() const { return m_rootPath; }
    const std::string& languageCode() const { return m_languageCode; }
    const std::string& preferredLanguageCode() const { return m_preferredLanguageCode; }

    Path cdresPath() const;
    Path modelPath() const;
    Path manualPath() const;
    Path iconPath() const;
    Path icon2Path() const;
    Path htmlPath() const;
    Path stylePath() const;
    Path languagePath() const;
    Path setupGuidePath() const;
    Path panelGuidePath() const;

    Path iconPathForName(std::string_view name) const;
    Path icon2PathForName(std::string_view name) const;
    Path splashIconPath() const;
    Path pathForKLSConfDefault() const;
    Path pathForKLSConf2() const;
    // klsconf2.xml when the model is a hybrid one and the second search found the printer, else klsconf.xml.
    Path pathForKLSConf() const;

    // <folder>/<code>/<name> when that language folder exists (the file is not checked), else the setup
    // guide's English folder's <name> when that folder exists, else nothing.
    Path htmlPathForName(std::string_view name, std::string_view languageCode) const;
    Path panelGuidePathForName(std::string_view name, std::string_view languageCode) const;
    Path setupGuidePathForName(std::string_view name, std::string_view languageCode) const;
    Path preferredHTMLPathForName(std::string_view name) const;
    Path preferredPanelGuidePathForName(std::string_view name) const;
    Path preferredSetupGuidePathForName(std::string_view name) const;

    // The table's text with its placeholders expanded; empty for a missing key, never nothing.
    std::string localizedStringForKey(std::string_view key, std::string_view section) const;

private:
    ZULCDResourceManager(std::filesystem::path root, std::string languageCode);
    // Builds the five managers in order and checks that the tree is complete.
    bool initializeNecessaryFiles();
    Path inRoot(std::string_view relative) const;
    Path pathByLanguage(const Path& folder, std::string_view name, std::string_view languageCode) const;
    std::string expandedString(std::string_view key, std::string_view section, std::vector<std::string>& expanding,
        int& expansionsLeft) const;

    std::filesystem::path m_root;
    std::string m_rootPath;
    std::string m_languageCode;
    std::string m_preferredLanguageCode;
    std::shared_ptr<ZULModelINIManager> m_modelManager;
    std::shared_ptr<ZULSoftwareInfoINIManager> m_softwareInfoManager;
    std::shared_ptr<ZULLocalizeINIManager> m_localizeManager;
    std::shared_ptr<ZULStyleINIManager> m_styleManager;
    std::shared_ptr<ZULLanguageInfoINIManager> m_languageInfoManager;
};
