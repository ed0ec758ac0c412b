// Language, text and mount utilities of the bundle front.
#include <netsetup/front/NVLanguage.h>

#include <netsetup/wifi/KLSFBundleHelper.h>

#include <platform/core/Utf8ChunkDecoder.h>

#include <cstring>
#include <fstream>
#include <strings.h>

namespace {

// In table order ("en" before "el"), closed by the entry of no language.
constexpr NVLanguageEntry gNVLanguageNameAndKeyTable[] = {
    { 1, "ar", "AR" }, { 2, "cs", "CS" }, { 3, "da", "DA" }, { 4, "de", "DE" }, { 6, "en", "EN" }, { 5, "el", "EL" },
    { 7, "es", "ES" }, { 8, "fi", "FI" }, { 9, "fr", "FR" }, { 10, "he", "HE" }, { 11, "hu", "HU" }, { 12, "id", "ID" },
    { 13, "it", "IT" }, { 14, "ja", "JA" }, { 15, "ko", "KO" }, { 16, "ms", "MS" }, { 17, "nl", "NL" }, { 18, "no", "NO" },
    { 19, "pl", "PL" }, { 20, "pt", "PT" }, { 21, "ro", "RO" }, { 22, "ru", "RU" }, { 23, "sv", "SV" }, { 24, "th", "TH" },
    { 25, "tr", "TR" }, { 26, "uk", "UK" }, { 27, "zh_CN", "SC" }, { 28, "zh_TW", "TC" }, { 29, "es_419", "ES" },
    { 30, "fr_CA", "FR" }, { 31, "pt_PT", "PT" }, { 0, nullptr, nullptr },
};
constexpr NVLanguageEntry gNVLanguageEnglishTable = { 6, "en", "EN" };

// The SMB file-system names: the one the system was written for and Linux's own.
bool isSMBType(std::string_view type) { return type == "smbfs" || type == "cifs" || type == "smb3"; }

} // namespace

std::string NSStringFromCKLString(const CKLString& text)
{
    CKLString utf8 = text.Convert(KL_CHARSET_UTF8, false);
    if (utf8.GetCharset() != KL_CHARSET_UTF8)
        return std::string();
    std::string result(static_cast<const char*>(utf8), static_cast<std::size_t>(utf8.GetLength()));
    // A text tagged UTF-8 is not checked by its conversion; a platform string must be well formed.
    return platform::Utf8ChunkDecoder::isWellFormed(result) ? result : std::string();
}

CKLString CKLStringFromNSString(const std::string& text)
{
    return CKLString(text.data(), static_cast<int>(text.size()), KL_CHARSET_UTF8);
}

NVLanguageEntry GetNVLanguageTable(const platform::Bundle* bundle)
{
    if (!bundle)
        return gNVLanguageEnglishTable;
    // A bundle without the string answers the key itself, which names no language of the table.
    std::string code = bundle->localizedString("NVLanguage");
    if (code.empty())
        return gNVLanguageEnglishTable;
    for (const auto& entry : gNVLanguageNameAndKeyTable) {
        if (entry.number == 0 || strcasecmp(entry.code, code.c_str()) == 0)
            return entry;
    }
    return gNVLanguageNameAndKeyTable[std::size(gNVLanguageNameAndKeyTable) - 1];
}

bool GetNVLanguageRightToLeft(const platform::Bundle* bundle)
{
    if (!bundle)
        return false;
    int number = GetNVLanguageTable(bundle).number;
    return number == 1 || number == 10;
}

std::string GetNVLanguageGuideFolder(const platform::Bundle* bundle)
{
    NVLanguageEntry entry = GetNVLanguageTable(bundle);
    return entry.folder ? entry.folder : GetNVLanguageGuideFolder_English();
}

std::string GetNVLanguageGuideFolder_English() { return "EN"; }

bool NVLanguage::rightToLeft()
{
    static const bool answer = [] {
        auto bundle = KLSFBundleHelper::GetLocalizeStringContainerBundle();
        return GetNVLanguageRightToLeft(bundle.get());
    }();
    return answer;
}

std::string NVLanguage::guideFolder()
{
    auto bundle = KLSFBundleHelper::GetLocalizeStringContainerBundle();
    return GetNVLanguageGuideFolder(bundle.get());
}

std::optional<std::string> KLMCMountHelper::CheckMountVolumeWithHostName(
    const std::string& hostName, const std::string& sharedName, const std::filesystem::path& mountTable)
{
    std::string wanted = hostName + "/" + sharedName;
    std::ifstream table(mountTable);
    if (!table)
        return std::nullopt;
    // A mount table is short; one far longer than any system keeps is not read to its end.
    constexpr int kMaxRecords = 65536;
    std::string line;
    for (int record = 0; record < kMaxRecords && std::getline(table, line); ++record) {
        // source, mount point, type, ... separated by blanks; the system's own escapes stay as written.
        auto field = [&line](std::size_t& at) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            std::size_t start = at;
            while (at < line.size() && line[at] != ' ' && line[at] != '\t')
                ++at;
            return std::string_view(line).substr(start, at - start);
        };
        std::size_t at = 0;
        std::string_view source = field(at).substr(0, 1024);
        std::string_view mountPoint = field(at).substr(0, 1024);
        std::string_view type = field(at).substr(0, 15);
        if (isSMBType(type) && source.find(wanted) != std::string_view::npos)
            return std::string(mountPoint);
    }
    return std::nullopt;
}
