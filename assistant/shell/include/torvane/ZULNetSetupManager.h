// The client of the network-setup bundle, as the shell uses it: made once at launch (which loads the
// bundle), asked for the network information and the current network's password, and given the
// connection requests of the external-caller mode.
//
// The connection pages build the full client on this; until they do, the messages that need the
// bundle's front answer nothing. Tests install a double with setSharedManager().
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZULNetSetupManager {
public:
    virtual ~ZULNetSetupManager() = default;

    // Made on first use: loads "Wispel.bundle" from the application's built-in plug-ins folder (in test
    // mode the "WispelPath" file instead, when it exists) and makes its principal object; whether that
    // worked is not checked.
    static std::shared_ptr<ZULNetSetupManager> sharedManager();
    static void setSharedManager(std::shared_ptr<ZULNetSetupManager> manager);
    // The bundle's path the client loads.
    static std::string wispelBundlePath();

    // The reply of {"ConnectionType": "10003"}, as it comes; nothing without a reply.
    virtual std::optional<platform::Value> getCurrentNWInfo() { return std::nullopt; }
    // "Password" of the current network's information; nothing when none is known.
    virtual std::optional<std::string> getCurrentSSIDPassword();
    // Sends a connection request; in the external-caller mode a request with "SSID" gets the "-pwd"
    // argument as "Password", or "UsbKeychainPassword" YES when that is empty or missing.
    virtual void startConnectionWithDictionary(platform::Value request);
    // The final result ("TaskResult") of a connection run: in the external-caller mode it is written
    // back into the request file (ZULAppManager) before the page hears of it.
    virtual void connectionDidFinishWithResult(std::int64_t taskResult);
    // Sends the request to the bundle; the connection pages implement it.
    virtual void transport(const platform::Value&) { }

    const platform::Ref<platform::Object>& principalObject() const { return m_principal; }

protected:
    void loadBundle();

private:
    platform::Ref<platform::Object> m_principal;
};
