// Localized file lookup.
#include <netsetup/core/CKLLocalizeUtility.h>

#include <netsetup/core/CKLFileUtility.h>

#include <cstdlib>
#include <string>

CKLLocalizeUtility::CKLLocalizeUtility()
{
    AddAcceptLang(GetSystemLocale());
}

CKLLocalizeUtility::~CKLLocalizeUtility() = default;

CKLLocalizeUtility::CKLLocalizeUtility(const CKLLocalizeUtility& other)
{
    operator=(other);
}

void CKLLocalizeUtility::SetRootPath(const char* path) { m_rootPath = path; }
CKLString& CKLLocalizeUtility::GetRootPath() { return m_rootPath; }
void CKLLocalizeUtility::SetDefaultFolder(const char* folder) { m_defaultFolder = folder; }
CKLString& CKLLocalizeUtility::GetDefaultFolder() { return m_defaultFolder; }

void CKLLocalizeUtility::AddAcceptLang(const char* language)
{
    m_acceptLanguages.emplace_back(language ? language : "");
}

void CKLLocalizeUtility::SetAcceptLang(const char* list, bool append)
{
    if (!append)
        m_acceptLanguages.clear();
    std::string text = list ? list : "";
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t comma = text.find(',', begin);
        size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > begin)
            AddAcceptLang(text.substr(begin, end - begin).c_str());
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
}

CKLString CKLLocalizeUtility::GetAcceptLang() const
{
    CKLString result;
    for (const CKLString& language : m_acceptLanguages) {
        if (result.GetLength() > 0)
            result += ",";
        result += language;
    }
    return result;
}

CKLLocalizeUtility& CKLLocalizeUtility::operator=(const CKLLocalizeUtility& other)
{
    if (this != &other) {
        m_rootPath = other.m_rootPath;
        m_defaultFolder = other.m_defaultFolder;
        m_acceptLanguages = other.m_acceptLanguages;
    }
    return *this;
}

CKLString CKLLocalizeUtility::GetLocalizePath(const char* fileName) const
{
    for (const CKLString& language : m_acceptLanguages) {
        CKLString candidate = CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(m_rootPath, language), fileName);
        if (CKLFileUtility::IsExist(candidate, KLFU_EXIST_ANY))
            return candidate;
        int dash = language.Find("-");
        if (dash >= 1) {
            CKLString prefix = language.SubString(0, dash);
            candidate = CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(m_rootPath, prefix), fileName);
            if (CKLFileUtility::IsExist(candidate, KLFU_EXIST_ANY))
                return candidate;
        }
    }
    return CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(m_rootPath, m_defaultFolder), fileName);
}

CKLString CKLLocalizeUtility::GetSystemLocale()
{
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale)
        locale = std::getenv("LC_MESSAGES");
    if (!locale || !*locale)
        locale = std::getenv("LANG");
    std::string text = locale ? locale : "";
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX")
        text.clear();
    size_t underscore = text.find('_');
    if (underscore != std::string::npos)
        text[underscore] = '-';
    return CKLString(text.c_str());
}
