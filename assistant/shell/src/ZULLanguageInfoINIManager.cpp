/*
 * Chooses the language for an edition from LanguageInfo.ini, which has a section for each language
 * code. The constructor settles on the requested language or EN, and preferredLanguageExtention
 * then reads that language's section.
 */
#include <torvane/ZULLanguageInfoINIManager.h>

#include <tessel/QBString.h>

ZULLanguageInfoINIManager::ZULLanguageInfoINIManager(std::shared_ptr<ZULINI> languageInfoINI,
    std::string_view languageCode, std::string_view edition)
    : m_languageInfoINI(std::move(languageInfoINI))
{
    // Needs m_languageInfoINI to be set already, since the check reads it. EN is taken without a
    // check of its own Support entry.
    m_preferredLanguageCode = isDeliveryDestination(edition, languageCode) ? std::string(languageCode) : "EN";
}

std::shared_ptr<ZULLanguageInfoINIManager> ZULLanguageInfoINIManager::initWithRootPath(const std::filesystem::path& root,
    std::string_view languageCode, std::string_view edition)
{
    auto ini = ZULINI::iniWithExistingFile(root / "_cdres" / "_style" / "LanguageInfo.ini", QBINIEncoding::UTF8);
    if (!ini)
        return nullptr;
    return std::make_shared<ZULLanguageInfoINIManager>(std::move(ini), languageCode, edition);
}

std::string ZULLanguageInfoINIManager::preferredLanguageExtention() const
{
    // A missing LangExt gives an empty text, for which ZULLocalizeINIManager::initWithRootPath
    // returns null.
    return modelValueForKey("LangExt", m_preferredLanguageCode).value_or("");
}

bool ZULLanguageInfoINIManager::isDeliveryDestination(std::string_view edition, std::string_view languageCode) const
{
    if (languageCode.empty())
        return false;
    auto support = modelValueForKey("Support", languageCode);
    // A non-zero AND is enough, so Support may cover several editions. Without a Support entry the
    // language is not offered.
    return support && QBString::logicalANDWithString(*support, edition) != 0;
}

std::optional<std::string> ZULLanguageInfoINIManager::modelValueForKey(std::string_view key, std::string_view section) const
{
    return m_languageInfoINI->valueForKey(key, section);
}
