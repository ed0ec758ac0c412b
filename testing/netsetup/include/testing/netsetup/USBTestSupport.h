// Helpers of the USB tests: the network-setup bundle laid out once per test run with the built
// plug-in stand-in in its PlugIns folder, and a bus fixture file naming the plug-in's devices.
#pragma once

#include <platform/core/Bundle.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A sandbox folder holding "Wispel.bundle" (identifier com.norvo.linkmere.Wispel) whose PlugIns
// folder links to the built "DEVARUd.plugin"; searched by identifier for the rest of the run.
inline const std::filesystem::path& engineBundleFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ecm-bundle-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        std::filesystem::path root = ::mkdtemp(buffer.data());
        std::filesystem::path contents = root / "Wispel.bundle" / "Contents";
        std::filesystem::create_directories(contents / "PlugIns");
        std::ofstream(contents / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.norvo.linkmere.Wispel</string>"
               "<key>CFBundleName</key><string>Wispel</string></dict></plist>";
        std::filesystem::create_directory_symlink(USB_PLUGIN_PATH, contents / "PlugIns" / "DEVARUd.plugin");
        platform::Bundle::addSearchFolder(root);
        return root;
    }();
    return folder;
}

// A bus fixture file for the plug-in, named by $DEVARUD_BUS while the object lives.
class BusFixture {
public:
    explicit BusFixture(const std::string& json)
    {
        engineBundleFolder();
        m_path = engineBundleFolder() / ("bus-" + std::to_string(++counter()) + ".json");
        std::ofstream(m_path) << json;
        ::setenv("DEVARUD_BUS", m_path.c_str(), 1);
    }
    ~BusFixture()
    {
        ::unsetenv("DEVARUD_BUS");
        std::filesystem::remove(m_path);
    }

private:
    static int& counter()
    {
        static int count = 0;
        return count;
    }
    std::filesystem::path m_path;
};
