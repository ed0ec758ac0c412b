// The running system's version, locale and console user, as the setup assistant and the server clients ask.
//
// The version is read once from the host system when the shared instance is made (on Linux the
// compatibility version setting, see QBLinuxHostSystem); a later install of another host system or a change
// of that setting makes the next sharedManager() read it afresh. Everything else is asked at each call.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QBSystemPreferenceManager {
public:
    explicit QBSystemPreferenceManager(std::string osVersion);
    virtual ~QBSystemPreferenceManager() = default;

    // The shared instance, made on first use; nothing when the host system tells no OS version, and the
    // next call tries again.
    static std::shared_ptr<QBSystemPreferenceManager> sharedManager();
    // A fresh instance with the host system's version, or nothing.
    static std::shared_ptr<QBSystemPreferenceManager> create();

    std::string osVersion() const;
    void setOsVersion(std::string osVersion);
    // osVersion split at every ".".
    std::vector<std::string> osVersionArray() const;
    // The leading decimal digits of piece 0, 1 or 2 of the version; 0 without digits or piece.
    int64_t osMajorVersion() const;
    int64_t osMinorVersion() const;
    int64_t osBugFixVersion() const;

    // The running system against 10.n: 1 above, 0 equal, -1 below (any major version above 10 is above).
    int compareOSVersionWithName(unsigned long minor) const;
    // osVersion against the text "10.<minor>.<bugFix>", digit runs compared as numbers: -1, 0 or 1.
    int compareOSVersionWithName(unsigned long minor, unsigned long bugFix) const;

    // ISO 639 language and ISO 3166 region of the current locale; nothing when the locale has none.
    std::optional<std::string> languageCode() const;
    std::optional<std::string> countryCode() const;
    std::vector<std::string> preferredLaungages() const;
    // The language or region of every known locale, in the machine's order; locales without one are
    // skipped, duplicates kept.
    std::vector<std::string> availableLanguageCodes() const;
    std::vector<std::string> availableCountryCodes() const;

    // One of the 37 country codes of the Americas (exact, case-sensitive); NO for an absent code.
    static bool checkAmericanWithCountryCode(std::optional<std::string_view> code);
    bool isAmerican() const;
    bool isJapan() const;

    std::optional<std::string> loginUserName() const;

    // Text comparison where runs of decimal digits compare as numbers and a text that ends first is the
    // smaller: "10.15" < "10.15.0", "10.9.5" < "10.10.0".
    static int compareNumerically(std::string_view left, std::string_view right);
    // Language and region parts of a locale identifier such as "pt_BR.UTF-8@euro" or "en-US".
    static std::optional<std::string> languageOfLocale(std::string_view identifier);
    static std::optional<std::string> regionOfLocale(std::string_view identifier);

private:
    int64_t versionPiece(std::size_t index) const;

    mutable std::mutex m_mutex;
    std::string m_osVersion;
};
