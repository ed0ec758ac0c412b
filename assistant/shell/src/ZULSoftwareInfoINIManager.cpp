#include <torvane/ZULSoftwareInfoINIManager.h>

#include <tessel/QBString.h>

ZULSoftwareInfoINIManager::ZULSoftwareInfoINIManager(std::filesystem::path root, std::shared_ptr<ZULINI> softwareInfoINI)
    : m_root(std::move(root))
    , m_softwareInfoINI(std::move(softwareInfoINI))
{
}

std::shared_ptr<ZULSoftwareInfoINIManager> ZULSoftwareInfoINIManager::initWithRootPath(const std::filesystem::path& root)
{
    auto medium = ZULINI::iniWithExistingFile(root / "_cdres" / "softwareInfo.ini", QBINIEncoding::ASCII);
    if (!medium)
        return nullptr;
    if (auto model = ZULINI::iniWithExistingFile(root / "_model" / "softwareInfo.ini", QBINIEncoding::ASCII))
        medium = std::move(model);
    return std::make_shared<ZULSoftwareInfoINIManager>(root, std::move(medium));
}

std::vector<std::string> ZULSoftwareInfoINIManager::essentialSoftwareNames() const
{
    return m_softwareInfoINI->numberedValuesInSection("ORDER_Essential_Mac");
}

std::vector<std::string> ZULSoftwareInfoINIManager::individualSoftwareNames() const
{
    return m_softwareInfoINI->numberedValuesInSection("ORDER_Individual_Mac");
}

std::vector<std::string> ZULSoftwareInfoINIManager::onlyLocalSoftwareNames() const
{
    return m_softwareInfoINI->numberedValuesInSection("ORDER_OnlyLocal_Mac");
}

std::optional<std::filesystem::path> ZULSoftwareInfoINIManager::directoryPathForSectionName(std::string_view section) const
{
    auto folder = m_softwareInfoINI->valueForKey("DIR_M", section);
    if (!folder)
        return std::nullopt;
    QBString::replaceOccurrencesOfStringInTarget(*folder, "%LANG%", m_languageCode);
    return m_root / *folder;
}
