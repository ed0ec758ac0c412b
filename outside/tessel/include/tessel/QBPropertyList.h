// A dictionary property-list file that callers change key by key and then write back.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <filesystem>
#include <memory>
#include <string_view>

class QBPropertyList {
public:
    // Reads the dictionary at `path` (a host path). A missing file, or one that is no dictionary, starts
    // an empty dictionary; synthesize() then replaces it.
    explicit QBPropertyList(std::filesystem::path path);
    static std::shared_ptr<QBPropertyList> initWithDictionaryPlistPath(std::filesystem::path path);

    void setBoolValue(bool value, std::string_view key);
    void setObject(platform::Value value, std::string_view key);
    platform::Value objectForKey(std::string_view key) const { return m_dictionary.get(key); }
    const platform::Value& dictionary() const { return m_dictionary; }
    const std::filesystem::path& path() const { return m_path; }

    // Writes the dictionary as an XML property list, atomically; on failure the file is unchanged.
    platform::Expected<void> synthesize() const;

private:
    std::filesystem::path m_path;
    platform::Value m_dictionary;
};
