// OS version comparison, locale codes and the console user.
#include <hostprobe/QBSystemPreferenceManager.h>

#include <hostprobe/QBHostSystem.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace {

// The size must be kept in step with the list: too many codes will not compile, and too few leave
// empty entries at the end that an empty code would match. The lookup is a linear search, so the
// order is free. The codes are upper case and are compared exactly.
constexpr std::array<std::string_view, 37> americanCountryCodes = {"AR", "AW", "BB", "BZ", "BO", "BR", "CA", "CL",
    "CO", "CR", "CW", "DO", "EC", "SV", "GF", "GL", "GP", "GU", "GT", "GY", "HN", "JM", "MQ", "MX", "NI", "PA", "PY",
    "PE", "PR", "BL", "MF", "SX", "TT", "VI", "US", "UY", "VE"};

// Plain ASCII test. Unlike std::isdigit it does not depend on the C locale and accepts negative
// char values, which matters for bytes above 127.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Leading decimal digits as a number, saturating instead of overflowing.
int64_t leadingInteger(std::string_view text)
{
    int64_t value = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        // Tests before multiplying, because signed overflow is undefined. With value
        // 922337203685477580 a next digit 7 still fits and gives exactly the maximum; a next digit
        // 8 returns the maximum early.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return std::numeric_limits<int64_t>::max();
        value = value * 10 + (c - '0');
    }
    return value;
}

// "pt_BR.UTF-8@euro" -> {"pt", "BR"}; "en-US" -> {"en", "US"}; "C" -> {"C", ""}.
std::pair<std::string_view, std::string_view> localeParts(std::string_view identifier)
{
    // When neither character is found, find_first_of gives npos and substr keeps the whole text.
    // The returned views point into the caller's string, which must outlive them.
    identifier = identifier.substr(0, identifier.find_first_of(".@"));
    auto cut = identifier.find_first_of("_-");
    if (cut == std::string_view::npos)
        return {identifier, {}};
    auto region = identifier.substr(cut + 1);
    return {identifier.substr(0, cut), region.substr(0, region.find_first_of("_-"))};
}

// Keeps the host's order and repeats: "en_US" and "en_GB" give the language "en" twice.
// Identifiers for which extract returns nothing, such as "C", are left out.
template <class Extract>
std::vector<std::string> codesOfAvailableLocales(Extract extract)
{
    std::vector<std::string> codes;
    for (const auto& identifier : QBHostSystem::current()->availableLocaleIdentifiers())
        if (auto code = extract(identifier))
            codes.push_back(std::move(*code));
    return codes;
}

// Guards both shared and sharedGeneration, which must change together.
std::mutex sharedMutex;
std::shared_ptr<QBSystemPreferenceManager> shared;
uint64_t sharedGeneration = 0;

} // namespace

QBSystemPreferenceManager::QBSystemPreferenceManager(std::string osVersion)
    : m_osVersion(std::move(osVersion))
{
}

// Returns null when the host reports no product version, so callers must check the pointer.
std::shared_ptr<QBSystemPreferenceManager> QBSystemPreferenceManager::create()
{
    auto version = QBHostSystem::current()->productVersion();
    if (!version)
        return nullptr;
    return std::make_shared<QBSystemPreferenceManager>(std::move(*version));
}

std::shared_ptr<QBSystemPreferenceManager> QBSystemPreferenceManager::sharedManager()
{
    std::lock_guard lock(sharedMutex);
    uint64_t generation = QBHostSystem::generation();
    // A failed create() leaves shared null, so the next call tries again. The generation was read
    // before create(); if it moves on meanwhile, the older number is stored and the next call
    // builds a new manager. A rebuild loses a version given to the old one by setOsVersion, though
    // holders of the old pointer keep that object.
    if (!shared || sharedGeneration != generation) {
        shared = create();
        sharedGeneration = generation;
    }
    return shared;
}

// Returns a copy made under the lock, so readers can go on parsing while another thread calls
// setOsVersion.
std::string QBSystemPreferenceManager::osVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_osVersion;
}

void QBSystemPreferenceManager::setOsVersion(std::string osVersion)
{
    std::lock_guard lock(m_mutex);
    m_osVersion = std::move(osVersion);
}

// Splits at each dot and keeps empty pieces: "10.15.7" gives "10", "15", "7"; "10." gives "10" and
// an empty piece. There is at least one piece, even for an empty version.
std::vector<std::string> QBSystemPreferenceManager::osVersionArray() const
{
    std::string version = osVersion();
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t dot = version.find('.'); dot != std::string::npos; dot = version.find('.', start)) {
        pieces.push_back(version.substr(start, dot - start));
        start = dot + 1;
    }
    pieces.push_back(version.substr(start));
    return pieces;
}

// A missing piece counts as 0, so "10.15" has bug fix version 0. Text after the digits is ignored,
// so "15b2" counts as 15, and a piece without leading digits is 0.
int64_t QBSystemPreferenceManager::versionPiece(std::size_t index) const
{
    auto pieces = osVersionArray();
    return index < pieces.size() ? leadingInteger(pieces[index]) : 0;
}

int64_t QBSystemPreferenceManager::osMajorVersion() const
{
    return versionPiece(0);
}

int64_t QBSystemPreferenceManager::osMinorVersion() const
{
    return versionPiece(1);
}

int64_t QBSystemPreferenceManager::osBugFixVersion() const
{
    return versionPiece(2);
}

// Gives -1, 0 or 1 as the running system is older than, equal to or newer than 10.minor. Another
// major version decides alone: "11.2" gives 1 whatever minor is.
int QBSystemPreferenceManager::compareOSVersionWithName(unsigned long minor) const
{
    int64_t major = osMajorVersion();
    if (major != 10)
        return major > 10 ? 1 : -1;
    // The cast cannot wrap, since leadingInteger never returns a negative number.
    auto running = static_cast<uint64_t>(osMinorVersion());
    return running < minor ? -1 : running > minor ? 1 : 0;
}

int QBSystemPreferenceManager::compareOSVersionWithName(unsigned long minor, unsigned long bugFix) const
{
    // Two 20-digit numbers, the leading "10", two dots and the terminator take 45 characters, so
    // 64 are enough for 64-bit values.
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%lu.%lu.%lu", 10ul, minor, bugFix);
    return compareNumerically(osVersion(), wanted);
}

// Digit runs compare by value, other characters by byte: "10.9" is below "10.15", and "10.05"
// equals "10.5". If one text ends first, the shorter is smaller, so "10.15" is below "10.15.0".
int QBSystemPreferenceManager::compareNumerically(std::string_view left, std::string_view right)
{
    std::size_t i = 0, j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            // Compare digit runs by value without converting: drop leading zeros, then longer is larger.
            std::size_t endI = i, endJ = j;
            while (endI < left.size() && isDigit(left[endI]))
                ++endI;
            while (endJ < right.size() && isDigit(right[endJ]))
                ++endJ;
            auto a = left.substr(i, endI - i), b = right.substr(j, endJ - j);
            // A run of zeros has no other digit, so the search gives npos; min turns that into the
            // whole length and the run becomes empty. "0" and "00" are therefore equal.
            a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
            b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
            if (a.size() != b.size())
                return a.size() < b.size() ? -1 : 1;
            if (int order = a.compare(b))
                return order < 0 ? -1 : 1;
            i = endI, j = endJ;
            continue;
        }
        // Compared as unsigned bytes, so the order does not depend on whether char is signed.
        if (left[i] != right[j])
            return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[j]) ? -1 : 1;
        ++i, ++j;
    }
    if (i == left.size() && j == right.size())
        return 0;
    return i == left.size() ? -1 : 1;
}

std::optional<std::string> QBSystemPreferenceManager::languageOfLocale(std::string_view identifier)
{
    auto language = localeParts(identifier).first;
    // The length limit turns away "C" and "POSIX", which name no language.
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), isLetter))
        return std::nullopt;
    std::string code(language);
    std::transform(code.begin(), code.end(), code.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return code;
}

std::optional<std::string> QBSystemPreferenceManager::regionOfLocale(std::string_view identifier)
{
    // A region counts only beside a valid language. It is two letters, put in upper case, or three
    // digits: "en_us" gives "US" and "es_419" gives "419".
    if (!languageOfLocale(identifier))
        return std::nullopt;
    auto region = localeParts(identifier).second;
    bool letters = region.size() == 2 && std::all_of(region.begin(), region.end(), isLetter);
    bool digits = region.size() == 3 && std::all_of(region.begin(), region.end(), isDigit);
    if (!letters && !digits)
        return std::nullopt;
    std::string code(region);
    std::transform(code.begin(), code.end(), code.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    return code;
}

std::optional<std::string> QBSystemPreferenceManager::languageCode() const
{
    auto identifier = QBHostSystem::current()->currentLocaleIdentifier();
    return identifier ? languageOfLocale(*identifier) : std::nullopt;
}

std::optional<std::string> QBSystemPreferenceManager::countryCode() const
{
    auto identifier = QBHostSystem::current()->currentLocaleIdentifier();
    return identifier ? regionOfLocale(*identifier) : std::nullopt;
}

std::vector<std::string> QBSystemPreferenceManager::preferredLaungages() const
{
    return QBHostSystem::current()->preferredLanguages();
}

std::vector<std::string> QBSystemPreferenceManager::availableLanguageCodes() const
{
    return codesOfAvailableLocales([](const std::string& identifier) { return languageOfLocale(identifier); });
}

std::vector<std::string> QBSystemPreferenceManager::availableCountryCodes() const
{
    return codesOfAvailableLocales([](const std::string& identifier) { return regionOfLocale(identifier); });
}

bool QBSystemPreferenceManager::checkAmericanWithCountryCode(std::optional<std::string_view> code)
{
    return code && std::find(americanCountryCodes.begin(), americanCountryCodes.end(), *code) != americanCountryCodes.end();
}

// countryCode() is already in upper case, as the exact comparison with the list needs. An unknown
// country gives false.
bool QBSystemPreferenceManager::isAmerican() const
{
    auto code = countryCode();
    return code && checkAmericanWithCountryCode(*code);
}

bool QBSystemPreferenceManager::isJapan() const
{
    // An empty optional never equals a value, so an unknown country gives false.
    return countryCode() == "JP";
}

std::optional<std::string> QBSystemPreferenceManager::loginUserName() const
{
    return QBHostSystem::current()->consoleUserName();
}
