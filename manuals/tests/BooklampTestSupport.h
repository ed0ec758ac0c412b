// A sandbox for the launcher's tests: a fresh system root with a manual tree written by the test, the
// launcher's settings pointed at it, a recording opener and alert, and fresh shared managers.
#pragma once

#include <booklamp/BooklampSettings.h>
#include <booklamp/CAppletLogManager.h>
#include <booklamp/CLocalizeStringManager.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/UUtilityClass.h>

#include <platform/core/Opener.h>
#include <platform/core/SystemRoot.h>

#include <testing/FreshShared.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace booklamp_test {

// The elements of one "MANUINFO.XML"; empty ones are left out of the file.
struct ManualInfo {
    std::string deviceID;
    std::string driverName;
    std::string manualType;
    std::string language;
    std::string fileName;
    std::string marketName;
    std::string option;
    std::string manualExp;
};

class BooklampSandbox {
public:
    static constexpr const char* bundleIdentifier = "com.norvo.booklamp-test";

    explicit BooklampSandbox(std::string interfaceLanguage = "EN")
        : m_root(makeFolder())
        , m_scopedRoot(m_root)
        , m_opener(std::make_shared<platform::RecordingOpener>())
        , m_scopedOpener(m_opener)
        , m_interfaceLanguage(std::move(interfaceLanguage))
    {
        resetManagers();
        writeLocalize(defaultStrings());
        installSettings();
    }

    ~BooklampSandbox()
    {
        endManagers();
        UUtilityClass::resetVersionCaches();
        BooklampSettings::install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path manualRoot() const { return platform::SystemRoot::resolve(BooklampSettings::manualRootSystemPath); }
    platform::RecordingOpener& opener() { return *m_opener; }
    const std::vector<std::string>& alerts() const { return *m_alerts; }

    // Writes a file under the manual root.
    std::filesystem::path write(const std::filesystem::path& relative, const std::string& contents = "x") const
    {
        auto path = manualRoot() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    static std::string infoXML(const ManualInfo& info)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ManualInfo>\n";
        auto add = [&](const char* name, const std::string& value) {
            if (!value.empty())
                xml += std::string("  <") + name + ">" + value + "</" + name + ">\n";
        };
        add("DeviceID", info.deviceID);
        add("DriverName", info.driverName);
        add("ManualType", info.manualType);
        add("Language", info.language);
        add("FileName", info.fileName);
        add("MarketName", info.marketName);
        add("Option", info.option);
        add("ManualExp", info.manualExp);
        return xml + "</ManualInfo>\n";
    }

    // A complete local manual: "<model>/<type>/<lang>/MANUINFO.XML" and the file it names. CP types are
    // written as their folder names them and described without the prefix.
    std::filesystem::path addManual(const std::string& model, const std::string& type, const std::string& language,
        const std::string& deviceID, const std::string& manualExp = {}, bool withFile = true) const
    {
        std::string described = type.starts_with("cp_") ? type.substr(3) : type;
        std::string folder = model + "/" + type + "/" + language + "/";
        write(folder + "MANUINFO.XML",
            infoXML({deviceID, displayName(model), described, language, "manual.pdf", "", "", manualExp}));
        if (withFile)
            write(folder + "manual.pdf", "%PDF-1.4");
        return manualRoot() / folder;
    }

    static std::string displayName(const std::string& model)
    {
        std::string name;
        for (std::size_t i = 0; i < model.size(); ++i) {
            if (model.compare(i, 2, "__") == 0) {
                name += '/';
                ++i;
            } else {
                name += model[i];
            }
        }
        return name;
    }

    static std::map<std::string, std::map<std::string, std::string>> defaultStrings()
    {
        std::map<std::string, std::map<std::string, std::string>> strings;
        for (int i = 0; i <= 28; ++i) {
            std::string key = "STR" + std::to_string(i);
            strings[key] = {{"EN", key + "-en"}, {"JA", key + "-ja"}};
        }
        return strings;
    }

    void writeLocalize(const std::map<std::string, std::map<std::string, std::string>>& strings)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Localize>\n";
        for (const auto& [key, translations] : strings) {
            xml += "  <" + key + ">";
            for (const auto& [language, text] : translations)
                xml += "<" + language + ">" + text + "</" + language + ">";
            xml += "</" + key + ">\n";
        }
        xml += "</Localize>\n";
        std::ofstream(m_root / "LOCALIZE.XML", std::ios::binary) << xml;
    }

    // Settings as the program would have them; `identifier` nullopt keeps the test identifier.
    void installSettings(std::optional<std::string> identifier = std::nullopt)
    {
        BooklampSettings::Overrides overrides;
        overrides.bundleIdentifier = identifier.value_or(bundleIdentifier);
        overrides.defaultsDomain = std::string(bundleIdentifier);
        overrides.interfaceLanguageCode = m_interfaceLanguage;
        overrides.localizeTablePath = m_root / "LOCALIZE.XML";
        auto alerts = m_alerts;
        overrides.alertPresenter = [alerts](const std::string& message, int) { alerts->push_back(message); };
        overrides.textMeasurer = m_measurer;
        BooklampSettings::install(std::make_shared<BooklampSettings>(std::move(overrides)));
    }

    // Texts measured from now on (at the next start) as `measurer` measures them, in place of one em
    // per byte, which keeps the sizes of the tests without a screen independent of any font.
    void measureTextsWith(BooklampSettings::TextMeasurer measurer) { m_measurer = std::move(measurer); }

    // A new start of the program: the managers are made again from the tree and the stored defaults.
    void restart()
    {
        resetManagers();
        installSettings();
    }

    void resetManagers()
    {
        endManagers();
        platform::testing::FreshShared<CLocalizeStringManager>::renew();
        platform::testing::FreshShared<CModelInfoManager>::renew();
        platform::testing::FreshShared<CAppletLogManager>::renew();
        UUtilityClass::resetVersionCaches();
    }

    // The operating-system version the launcher will read from now on.
    void writeSystemVersion(const std::string& version) const
    {
        auto file = m_root / "System/Library/CoreServices/SystemVersion.plist";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ProductVersion</key>"
                            << "<string>" << version << "</string></dict></plist>";
        UUtilityClass::resetVersionCaches();
    }

    std::filesystem::path dataFile(const std::string& device) const
    {
        return platform::SystemRoot::resolve("/var/tmp") / bundleIdentifier
            / (std::string(bundleIdentifier) + "." + device + ".plist");
    }
    std::filesystem::path summaryFile(const std::string& deviceFolder) const
    {
        return platform::SystemRoot::resolve("/var/tmp/zomitrel/Application") / deviceFolder
            / (std::string(bundleIdentifier) + ".xml");
    }

private:
    // The managers of the sandbox go, the last made first.
    static void endManagers()
    {
        platform::testing::FreshShared<CAppletLogManager>::end();
        platform::testing::FreshShared<CModelInfoManager>::end();
        platform::testing::FreshShared<CLocalizeStringManager>::end();
    }

    static std::filesystem::path makeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "booklamp-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        return pattern;
    }

    std::filesystem::path m_root;
    platform::ScopedSystemRoot m_scopedRoot;
    std::shared_ptr<platform::RecordingOpener> m_opener;
    platform::ScopedOpener m_scopedOpener;
    std::string m_interfaceLanguage;
    std::shared_ptr<std::vector<std::string>> m_alerts = std::make_shared<std::vector<std::string>>();
    BooklampSettings::TextMeasurer m_measurer = [](std::string_view text, double size) { return size * static_cast<double>(text.size()); };
};

} // namespace booklamp_test
