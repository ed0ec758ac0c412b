#include <torvane/ZULLocalizeINIManager.h>

ZULLocalizeINIManager::ZULLocalizeINIManager(std::shared_ptr<ZULINI> stringINI)
    : m_stringINI(std::move(stringINI))
{
}

std::shared_ptr<ZULLocalizeINIManager> ZULLocalizeINIManager::initWithRootPath(const std::filesystem::path& languageFolder,
    std::string_view languageExtension)
{
    if (languageFolder.empty() || languageExtension.empty())
        return nullptr;
    auto ini = ZULINI::iniWithExistingFile(languageFolder / ("string." + std::string(languageExtension)), QBINIEncoding::UTF16);
    if (!ini)
        ini = ZULINI::iniWithExistingFile(languageFolder / "string.h", QBINIEncoding::UTF16);
    if (!ini)
        return nullptr;
    return std::make_shared<ZULLocalizeINIManager>(std::move(ini));
}

std::string ZULLocalizeINIManager::localizedStringForKey(std::string_view key, std::string_view section) const
{
    return m_stringINI->valueForKey(key, section).value_or("");
}
