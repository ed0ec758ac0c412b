#include <tessel/QBPropertyList.h>

#include <platform/core/PropertyList.h>

QBPropertyList::QBPropertyList(std::filesystem::path path)
    : m_path(std::move(path))
{
    auto read = platform::PropertyList::readFile(m_path);
    m_dictionary = read && read->isDictionary() ? *read : platform::Value::dictionary();
}

std::shared_ptr<QBPropertyList> QBPropertyList::initWithDictionaryPlistPath(std::filesystem::path path)
{
    return std::make_shared<QBPropertyList>(std::move(path));
}

void QBPropertyList::setBoolValue(bool value, std::string_view key)
{
    m_dictionary.set(key, value);
}

void QBPropertyList::setObject(platform::Value value, std::string_view key)
{
    if (value.isNull())
        m_dictionary.remove(key);
    else
        m_dictionary.set(key, std::move(value));
}

platform::Expected<void> QBPropertyList::synthesize() const
{
    return platform::PropertyList::writeFile(m_dictionary, m_path, platform::PropertyListFormat::Xml);
}
