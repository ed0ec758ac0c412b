// A set of halftoning resources as the platform's dictionary and as a property-list file.
#include <halftone/tools/ResourceSet.h>

#include <platform/core/PropertyList.h>

#include <charconv>
#include <string>

namespace stipplex::tools {

platform::Value ResourceSet::dictionary() const
{
    platform::Value dictionary = platform::Value::dictionary();
    for (const auto& [number, bytes] : m_resources)
        dictionary.set(std::to_string(number), platform::Value::data(bytes));
    return dictionary;
}

platform::Expected<void> ResourceSet::writeFile(const std::filesystem::path& path) const
{
    return platform::PropertyList::writeFile(dictionary(), path, platform::PropertyListFormat::Xml);
}

platform::Expected<ResourceSet> ResourceSet::readFile(const std::filesystem::path& path)
{
    auto document = platform::PropertyList::readFile(path);
    if (!document)
        return document.error();
    if (!document->isDictionary())
        return platform::Error("stipplex.resources", 1, "not a dictionary of resources");
    ResourceSet set;
    for (const auto& [key, value] : document->asDictionary()) {
        int number = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (error != std::errc() || end != key.data() + key.size() || !value.isData())
            return platform::Error("stipplex.resources", 2, "resource key or value is not a number and data: " + key);
        set.set(number, value.asData());
    }
    return set;
}

} // namespace stipplex::tools
