#include <torvane/ZULSoftwareInfoManager.h>

#include <platform/core/PropertyList.h>

ZULSoftwareInfoManager::ZULSoftwareInfoManager(platform::Value dictionary)
    : m_dictionary(dictionary.isDictionary() ? dictionary.frozenCopy() : platform::Value::dictionary().freeze())
{
}

platform::Value ZULSoftwareInfoManager::readFromBundle(const platform::Bundle* bundle)
{
    if (!bundle)
        return platform::Value::dictionary();
    auto path = bundle->pathForResource("SoftwareInfo", "plist");
    if (!path)
        return platform::Value::dictionary();
    auto read = platform::PropertyList::readFile(*path);
    return read && read->isDictionary() ? *read : platform::Value::dictionary();
}

std::shared_ptr<ZULSoftwareInfoManager> ZULSoftwareInfoManager::sharedManager()
{
    static const std::shared_ptr<ZULSoftwareInfoManager> shared
        = std::make_shared<ZULSoftwareInfoManager>(readFromBundle(platform::Bundle::main().get()));
    return shared;
}

std::optional<std::string> ZULSoftwareInfoManager::softwareUpdaterPath() const
{
    auto path = m_dictionary["SoftwarePaths"]["Freshwick"];
    if (!path.isString())
        return std::nullopt;
    return path.asString();
}
