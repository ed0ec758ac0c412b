// Where the manuals launcher finds its manuals, strings and web services, and where it writes its usage
// files: one settings object for the process.
//
// The maker's web hosts are user defaults ("SupportRedirectBase", "CPManualBase") of the application's
// domain with built-in defaults. The manual folder and the usage folders are system paths, resolved under
// the system root each time they are asked for. Tests install their own object (ScopedBooklampSettings)
// with the overrides they need; the alert and text-measuring hooks are how the windows plug in later.
#pragma once

#include <platform/core/UserDefaults.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class BooklampSettings {
public:
    static constexpr std::string_view manualRootSystemPath = "/Applications/Norvo Software/Booklamp";
    static constexpr std::string_view dataFolderSystemPath = "/var/tmp";
    static constexpr std::string_view summaryFolderSystemPath = "/var/tmp/zomitrel/Application";
    static constexpr std::string_view supportRedirectBaseKey = "SupportRedirectBase";
    static constexpr std::string_view cpManualBaseKey = "CPManualBase";
    static constexpr std::string_view defaultSupportRedirectBase = "https://support.norvo.example";
    static constexpr std::string_view defaultCPManualBase = "https://download.norvo.example";

    // Shows a modal alert with `message` and `style` (2: critical) and returns once it is dismissed.
    using AlertPresenter = std::function<void(const std::string& message, int style)>;
    // Width in points of `text` in the system message font of `size`.
    using TextMeasurer = std::function<double(std::string_view text, double size)>;

    struct Overrides {
        std::optional<std::string> bundleIdentifier;      // else the main bundle's
        std::optional<std::string> interfaceLanguageCode; // else the main bundle's "LanguageCode", else "EN"
        std::optional<std::filesystem::path> localizeTablePath; // else the main bundle's "LOCALIZE.XML"
        std::optional<std::string> defaultsDomain;        // else the bundle identifier, else "Booklamp"
        AlertPresenter alertPresenter;                    // else the message goes to the error stream
        TextMeasurer textMeasurer;                        // else an estimate of 0.55 em per character
    };

    explicit BooklampSettings(Overrides overrides = {});

    static std::shared_ptr<BooklampSettings> shared();
    // Installs `settings` for the process; nullptr returns to the program's own.
    static void install(std::shared_ptr<BooklampSettings> settings);

    // Host paths under the system root.
    std::filesystem::path manualRoot() const;
    std::filesystem::path dataFolderRoot() const;
    std::filesystem::path summaryFolderRoot() const;

    const std::string& bundleIdentifier() const { return m_bundleIdentifier; }
    const std::string& interfaceLanguageCode() const { return m_interfaceLanguageCode; }
    const std::optional<std::filesystem::path>& localizeTablePath() const { return m_localizeTablePath; }

    // The application's standard user defaults.
    platform::UserDefaults& userDefaults() const { return *m_defaults; }
    std::string supportRedirectBase() const;
    std::string cpManualBase() const;

    void presentAlert(const std::string& message, int style) const;
    double measureText(std::string_view text, double size) const;

private:
    std::string m_bundleIdentifier;
    std::string m_interfaceLanguageCode;
    std::optional<std::filesystem::path> m_localizeTablePath;
    std::unique_ptr<platform::UserDefaults> m_defaults;
    AlertPresenter m_alertPresenter;
    TextMeasurer m_textMeasurer;
};

class ScopedBooklampSettings {
public:
    explicit ScopedBooklampSettings(std::shared_ptr<BooklampSettings> settings);
    ~ScopedBooklampSettings();
    ScopedBooklampSettings(const ScopedBooklampSettings&) = delete;
    ScopedBooklampSettings& operator=(const ScopedBooklampSettings&) = delete;

private:
    std::shared_ptr<BooklampSettings> m_previous;
};
