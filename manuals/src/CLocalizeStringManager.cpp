// The manual language and the string table.
#include <booklamp/CLocalizeStringManager.h>

#include <booklamp/BLXMLDocument.h>
#include <booklamp/BooklampSettings.h>
#include <booklamp/UUtilityClass.h>

#include <platform/core/File.h>
#include <platform/core/SharedSlot.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr std::string_view languageCodes[] = {"EN", "JA", "FR", "DE", "SC", "NL", "IT", "KO", "ES", "TC",
    "AR", "PT", "DA", "FI", "NO", "PL", "RU", "SV", "TR", "TH", "CS", "EL", "HE", "HU", "ID", "MS", "RO", "UK"};

// The entries of the manual folder, sorted; none when it is missing.
std::vector<std::string> manualRootEntries(const std::filesystem::path& root)
{
    std::vector<std::string> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path().filename().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

std::shared_ptr<CLocalizeStringManager> CLocalizeStringManager::sharedManager()
{
    return platform::SharedSlot<CLocalizeStringManager>::current()->get();
}

CLocalizeStringManager::CLocalizeStringManager()
    : m_languageCode(getInitialLanguageCode())
    , m_localizableStrings(getInitialLocalizableStrings())
{
}

std::span<const std::string_view> CLocalizeStringManager::manualLanguageCodes()
{
    return languageCodes;
}

std::string CLocalizeStringManager::getInitialLanguageCode() const
{
    auto settings = BooklampSettings::shared();
    const std::string& interfaceCode = settings->interfaceLanguageCode();
    auto root = settings->manualRoot();
    auto entries = manualRootEntries(root);
    auto anyModelHas = [&](std::string_view code) {
        return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
            return UUtilityClass::isExistManualFileByPath((root / entry).string(), code);
        });
    };
    if (anyModelHas(interfaceCode))
        return interfaceCode;
    for (auto code : languageCodes)
        if (anyModelHas(code))
            return std::string(code);
    return interfaceCode;
}

CLocalizeStringManager::Strings CLocalizeStringManager::localizableStringsFromDocument(std::string_view document,
    std::string_view languageCode)
{
    Strings strings;
    auto parsed = BLXMLDocument::parse(document);
    if (!parsed)
        return strings;
    for (const auto& entry : parsed->elements()) {
        std::string text;
        for (const auto& translation : entry.children) {
            if (translation.name == languageCode) {
                text = translation.text;
                break;
            }
        }
        strings.insert_or_assign(entry.name, std::move(text));
    }
    return strings;
}

CLocalizeStringManager::Strings CLocalizeStringManager::getInitialLocalizableStrings() const
{
    auto settings = BooklampSettings::shared();
    const auto& path = settings->localizeTablePath();
    if (!path)
        return {};
    auto document = platform::File::read(*path, BLXMLDocument::maxDocumentSize);
    if (!document)
        return {};
    return localizableStringsFromDocument(*document, settings->interfaceLanguageCode());
}
