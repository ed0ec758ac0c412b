// Test-mode settings of the programs that link Tessel.
//
// The settings are one property-list dictionary in the file that the environment variable
// TESSEL_TEST_MODE_SETTINGS names (a host path). Test mode is on exactly when that file reads as a
// dictionary; a missing, unreadable or non-dictionary file leaves test mode off and every setting absent.
// The file is read once, when the shared object is first asked for. Every framework and page reads the
// settings from the shared object, before any caller could hand them another, so a test puts its own
// object in platform::TestHook.
#pragma once

#include <platform/core/Value.h>

#include <memory>
#include <string_view>

class QBDebugObject {
public:
    static constexpr const char* environmentVariable = "TESSEL_TEST_MODE_SETTINGS";

    // Settings as given; a non-dictionary value means "not in test mode".
    explicit QBDebugObject(platform::Value settings);
    virtual ~QBDebugObject() = default;

    // The object a test put in platform::TestHook; else the process's own, made once (thread-safe) from
    // the environment's file.
    static std::shared_ptr<QBDebugObject> sharedObject();
    // A new object over the environment's file as it reads now.
    static std::shared_ptr<QBDebugObject> fromEnvironment();
    // The settings of the file at `path`; a null Value when it is not a readable dictionary.
    static platform::Value readSettingsFile(std::string_view path);

    virtual bool isDebugMode() const;
    // The setting of `key`, a null Value when absent or outside test mode.
    virtual platform::Value objectForKey(std::string_view key) const;

private:
    platform::Value m_settings;
};
