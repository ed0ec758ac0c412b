#include <tessel/QBDebugObject.h>

#include <platform/core/PropertyList.h>

#include <cstdlib>

QBDebugObject::QBDebugObject(platform::Value settings)
{
    replaceSettings(std::move(settings));
}

void QBDebugObject::replaceSettings(platform::Value settings)
{
    std::lock_guard lock(m_mutex);
    // Frozen, so readers on other threads may hold on to values they were given.
    m_settings = settings.isDictionary() ? settings.frozenCopy() : platform::Value();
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

namespace {

platform::Value settingsFromEnvironment()
{
    const char* path = std::getenv(QBDebugObject::environmentVariable);
    return QBDebugObject::readSettingsFile(path ? path : "");
}

} // namespace

std::shared_ptr<QBDebugObject> QBDebugObject::sharedObject()
{
    static const std::shared_ptr<QBDebugObject> shared = std::make_shared<QBDebugObject>(settingsFromEnvironment());
    return shared;
}

void QBDebugObject::setSharedSettings(std::optional<platform::Value> settings)
{
    sharedObject()->replaceSettings(settings ? *settings : settingsFromEnvironment());
}

bool QBDebugObject::isDebugMode() const
{
    std::lock_guard lock(m_mutex);
    return m_settings.isDictionary();
}

platform::Value QBDebugObject::objectForKey(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings.get(key);
}
