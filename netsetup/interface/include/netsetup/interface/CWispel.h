// The entry points of the network-setup bundle's principal class "CWispel", as the assistant calls them,
// and the delegate that hears its replies. The bundle's factory makes a CWispel; the assistant reaches it
// through this interface only.
//
// Messages are dictionaries of text values (numbers as decimal text); each side works on its own copy.
// Replies reach the delegate on the main run loop. Main thread only.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <memory>
#include <string>

class CWispelDelegate {
public:
    virtual ~CWispelDelegate() = default;
    // Every reply of the bundle, in order.
    virtual void messageFromWispel(const platform::Value& message) = 0;
};

class CWispel : public platform::Object {
public:
    // The delegate is held weakly: the assistant's client outlives every reply it cares about.
    virtual void setDelegate(std::weak_ptr<CWispelDelegate> delegate) = 0;
    // Starts the work that "ConnectionType" names: 0 accepted, -1 refused (no reply follows).
    virtual int transport(const platform::Value& request) = 0;
    // A control message for running work.
    virtual void messageFromApp(const platform::Value& message) = 0;
    // The network-information dictionary, built while the caller waits; a null Value for nothing.
    virtual platform::Value getNWInfoImmediate(const platform::Value& request) = 0;
    // The computer's current Wi-Fi network ("SSID", "Is5GHz", and "Password" when asked); null for nothing.
    virtual platform::Value GetWirelessSSIDInfo(bool includePassword) = 0;
    // {"ReturnCode": 0} when a second-generation setup network of that device type is on the air.
    virtual platform::Value CheckExistWAC2Network(const std::string& hardwareType) = 0;
    // The password stored for that network; null for an empty name or none stored.
    virtual platform::Value GetKeychainPassword(const std::string& ssid) = 0;
};
