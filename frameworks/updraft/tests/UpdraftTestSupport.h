// Helpers of the Updraft tests: a host system with a chosen OS version and locale, a sandbox root.
#pragma once

#include <hostprobe/QBHostSystem.h>
#include <hostprobe/QBLinuxHostSystem.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

class FakeHost : public QBLinuxHostSystem {
public:
    FakeHost(std::string version, std::optional<std::string> locale)
        : m_version(std::move(version))
        , m_locale(std::move(locale))
    {
    }
    std::optional<std::string> productVersion() override { return m_version; }
    std::optional<std::string> currentLocaleIdentifier() override { return m_locale; }

private:
    std::string m_version;
    std::optional<std::string> m_locale;
};

// Installs a host system for the life of the guard.
class ScopedHost {
public:
    ScopedHost(std::string version, std::optional<std::string> locale)
    {
        QBHostSystem::install(std::make_shared<FakeHost>(std::move(version), std::move(locale)));
    }
    ~ScopedHost() { QBHostSystem::install(nullptr); }
};

// A fresh system root folder, removed afterwards.
class SandboxRoot {
public:
    SandboxRoot()
        : m_path(std::filesystem::temp_directory_path() / ("updraft-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
    {
        std::filesystem::create_directories(m_path);
        m_root.emplace(m_path);
    }
    ~SandboxRoot()
    {
        m_root.reset();
        std::filesystem::remove_all(m_path);
    }
    const std::filesystem::path& path() const { return m_path; }
    // Writes the server settings of the framework into the sandbox's user defaults.
    void setSetting(const char* domain, const char* key, const std::string& value)
    {
        platform::UserDefaults defaults(domain);
        defaults.set(key, value);
        (void)defaults.synchronize();
    }

private:
    static inline int counter = 0;
    std::filesystem::path m_path;
    std::optional<platform::ScopedSystemRoot> m_root;
};
