// A set of halftoning resources by number, handed to the library as the platform's dictionary of
// data objects keyed by the decimal text of the number, and stored on disk as a property list.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <filesystem>
#include <map>

namespace stipplex::tools {

class ResourceSet {
public:
    void set(int number, Bytes bytes) { m_resources[number] = std::move(bytes); }
    void remove(int number) { m_resources.erase(number); }
    Bytes& at(int number) { return m_resources.at(number); }
    const std::map<int, Bytes>& resources() const { return m_resources; }

    // A new dictionary value; the init record carries its object() pointer.
    platform::Value dictionary() const;
    platform::Expected<void> writeFile(const std::filesystem::path& path) const;
    static platform::Expected<ResourceSet> readFile(const std::filesystem::path& path);

private:
    std::map<int, Bytes> m_resources;
};

} // namespace stipplex::tools
