// Helpers shared by the driver utility tests: sandbox folders and platform values as references.
#pragma once

#include <driver/utility/UPlatformRef.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <stdlib.h>

namespace test_support {

namespace fs = std::filesystem;

// A fresh folder, removed at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "driver-utility-XXXXXX").string();
        m_path = fs::path(mkdtemp(pattern.data()));
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// A sandbox system root for the life of the object.
class Sandbox {
public:
    Sandbox() : m_root(std::make_unique<platform::ScopedSystemRoot>(m_dir.path())) {}
    const fs::path& root() const { return m_dir.path(); }
    fs::path host(const std::string& systemPath) const { return m_dir.path() / systemPath.substr(1); }
    void makeFolder(const std::string& systemPath) const { fs::create_directories(host(systemPath)); }
    void writeFile(const std::string& systemPath, const std::string& contents) const
    {
        fs::create_directories(host(systemPath).parent_path());
        std::ofstream(host(systemPath), std::ios::binary) << contents;
    }

private:
    TempDir m_dir;
    std::unique_ptr<platform::ScopedSystemRoot> m_root;
};

// A platform string reference with one count owned by the holder.
class Str {
public:
    explicit Str(const std::string& text) : m_value(text) {}
    operator void const*() const { return UPlatformRef::Borrow(m_value); }
    const platform::Value& value() const { return m_value; }

private:
    platform::Value m_value;
};

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace test_support
