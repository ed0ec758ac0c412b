// A bundle that carries nothing but its identifier, searched before every other folder while the guard
// lives: a test that must not reach the built bundle of that identifier (its plug-ins, its helpers)
// finds this one instead.
#pragma once

#include <testing/TempFolder.h>

#include <platform/core/Bundle.h>

#include <string>
#include <string_view>

namespace platform::testing {

class BundleSearchSandbox {
public:
    BundleSearchSandbox(std::string_view folderName, std::string_view identifier)
    {
        m_folder.write(std::string(folderName) + "/Contents/Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>" + std::string(identifier) + "</string></dict></plist>");
        Bundle::addSearchFolder(m_folder.path());
    }
    ~BundleSearchSandbox() { Bundle::removeSearchFolder(m_folder.path()); }
    BundleSearchSandbox(const BundleSearchSandbox&) = delete;
    BundleSearchSandbox& operator=(const BundleSearchSandbox&) = delete;

private:
    TempFolder m_folder;
};

} // namespace platform::testing
