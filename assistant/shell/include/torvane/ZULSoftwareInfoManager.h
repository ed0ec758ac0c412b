// "SoftwareInfo.plist" of the application bundle: where the installed companion software lives.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Value.h>

#include <memory>
#include <optional>
#include <string>

class ZULSoftwareInfoManager {
public:
    explicit ZULSoftwareInfoManager(platform::Value dictionary);

    // Made once (thread-safe) from the main bundle's resource folder; an empty dictionary when the file is
    // missing or no dictionary.
    static std::shared_ptr<ZULSoftwareInfoManager> sharedManager();
    // The contents of the bundle's "SoftwareInfo.plist", an empty dictionary when there is none.
    static platform::Value readFromBundle(const platform::Bundle* bundle);

    const platform::Value& dictionary() const { return m_dictionary; }
    // "Freshwick" of the "SoftwarePaths" dictionary; nothing when absent or not a text.
    std::optional<std::string> softwareUpdaterPath() const;

private:
    platform::Value m_dictionary;
};
