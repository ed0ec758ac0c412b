// Test-mode settings of the programs that link Tessel.
//
// The settings are one property-list dictionary in the file that the environment variable
// TESSEL_TEST_MODE_SETTINGS names (a host path). Test mode is on exactly when that file reads as a
// dictionary; a missing, unreadable or non-dictionary file leaves test mode off and every setting absent.
// The file is read once, when the shared object is first asked for; tests may install settings directly.
#pragma once

#include <platform/core/Value.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

class QBDebugObject {
public:
    static constexpr const char* environmentVariable = "TESSEL_TEST_MODE_SETTINGS";

    // Settings as given; a non-dictionary value means "not in test mode".
    explicit QBDebugObject(platform::Value settings);
    virtual ~QBDebugObject() = default;

    // The process's settings object, made once (thread-safe) from the environment's file.
    static std::shared_ptr<QBDebugObject> sharedObject();
    // Replaces the shared object's settings (tests); nullopt reads the environment's file again.
    static void setSharedSettings(std::optional<platform::Value> settings);
    // The settings of the file at `path`; a null Value when it is not a readable dictionary.
    static platform::Value readSettingsFile(std::string_view path);

    virtual bool isDebugMode() const;
    // The setting of `key`, a null Value when absent or outside test mode.
    virtual platform::Value objectForKey(std::string_view key) const;

private:
    mutable std::mutex m_mutex;
    platform::Value m_settings;

    void replaceSettings(platform::Value settings);
};
