#include <tessel/QBDebugObject.h>

#include <platform/core/PropertyList.h>
#include <platform/core/TestHook.h>

#include <cstdlib>

QBDebugObject::QBDebugObject(platform::Value settings)
    // Frozen, so readers on other threads may hold on to values they were given.
    : m_settings(settings.isDictionary() ? settings.frozenCopy() : platform::Value())
{
}

platform::Value QBDebugObject::readSettingsFile(std::string_view path)
{
    if (path.empty())
        return {};
    auto read = platform::PropertyList::readFile(std::filesystem::path(path));
    if (!read || !read->isDictionary())
        return {};
    return *read;
}

std::shared_ptr<QBDebugObject> QBDebugObject::fromEnvironment()
{
    const char* path = std::getenv(environmentVariable);
    return std::make_shared<QBDebugObject>(readSettingsFile(path ? path : ""));
}

std::shared_ptr<QBDebugObject> QBDebugObject::sharedObject()
{
    if (auto test = platform::TestHook<QBDebugObject>::current())
        return test;
    static const std::shared_ptr<QBDebugObject> shared = fromEnvironment();
    return shared;
}

bool QBDebugObject::isDebugMode() const
{
    return m_settings.isDictionary();
}

platform::Value QBDebugObject::objectForKey(std::string_view key) const
{
    return m_settings.get(key);
}
