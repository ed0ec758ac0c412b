/*
 * Looks up interface texts in a language's string table and remembers those it lacks.
 * initWithRootPath chooses and opens the table; localizedStringForKey returns an empty text for a
 * missing entry and logs it the first time only. The list of missing names is guarded by
 * m_missingMutex, and missingKeys hands out a copy.
 */
#include <torvane/ZULLocalizeINIManager.h>

#include <tessel/QBLog.h>

#include <algorithm>

ZULLocalizeINIManager::ZULLocalizeINIManager(std::shared_ptr<ZULINI> stringINI)
    : m_stringINI(std::move(stringINI))
{
}

std::shared_ptr<ZULLocalizeINIManager> ZULLocalizeINIManager::initWithRootPath(const std::filesystem::path& languageFolder,
    std::string_view languageExtension)
{
    if (languageFolder.empty() || languageExtension.empty())
        return nullptr;
    // string.h stands in for a language's table that is not there, not for one that is damaged.
    auto table = languageFolder / ("string." + std::string(languageExtension));
    // Taking the error code keeps exists from throwing; a failed check counts as a table that is
    // not there.
    std::error_code error;
    if (!std::filesystem::exists(table, error))
        table = languageFolder / "string.h";
    auto ini = ZULINI::iniWithExistingFile(table, QBINIEncoding::UTF16);
    if (!ini)
        return nullptr;
    return std::make_shared<ZULLocalizeINIManager>(std::move(ini));
}

std::string ZULLocalizeINIManager::localizedStringForKey(std::string_view key, std::string_view section) const
{
    if (auto text = m_stringINI->valueForKey(key, section))
        return *text;
    // The section is part of the name, so the same key missing from two sections is recorded
    // twice.
    auto name = "[" + std::string(section) + "] " + std::string(key);
    {
        // Search and insertion share one lock, so two threads cannot both report a name. The block
        // ends before the log is written, which keeps the lock short.
        std::lock_guard lock(m_missingMutex);
        if (std::find(m_missing.begin(), m_missing.end(), name) != m_missing.end())
            return {};
        m_missing.push_back(name);
    }
    QBLog::sharedObject()->writeLog("E:the string table has no %@ in [%@]", std::string(key), std::string(section));
    return {};
}

std::vector<std::string> ZULLocalizeINIManager::missingKeys() const
{
    std::lock_guard lock(m_missingMutex);
    return m_missing;
}
