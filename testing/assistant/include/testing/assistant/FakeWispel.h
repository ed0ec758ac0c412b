// A scripted stand-in for the network-setup bundle's CWispel, loaded as "FakeWispel.bundle" the way the
// assistant loads the real bundle. It answers from a script instead of setting anything up.
//
// Script (a dictionary, from setScript() or, at creation, the property-list file named by the
// environment variable FAKE_WISPEL_SCRIPT):
//   "Rules":       array of { "Match": {key: text, ...}, "Result": int (transport's answer, 0),
//                  "Replies": [reply dictionaries], "Repeat": bool (false: the rule serves once) }.
//                  A message (request or control) takes the first rule whose "Match" values all equal
//                  the message's own (compared as text; a null value asks for the key to be absent). Each reply goes to the delegate on the run loop,
//                  0.01 s after the one before, plus its own "Delay" seconds (the key is taken out).
//   "NetworkInfo": the answer of getNWInfoImmediate; "SSIDInfo": of GetWirelessSSIDInfo (its
//                  "Password" only when asked); "Keychain": {name: password}; "WAC2ReturnCode": int.
// Like the real front it keeps the "RefconForApp" of the last control message with TaskState 1, 4, 5
// or 6 and puts it into the next reply with TaskState 1 or -1.
#pragma once

#include <netsetup/interface/CWispel.h>

#include <platform/core/RunLoop.h>

#include <vector>

// What tests reach of the fake. Every member is inline, so each side of the bundle boundary has its own
// copy of the type information and dynamic_cast finds it by name.
class FakeWispelScript {
public:
    virtual ~FakeWispelScript() = default;
    virtual void setScript(platform::Value script) = 0;
    // Every request and control message received, in order, as received.
    virtual std::vector<platform::Value> received() const = 0;
};

class FakeWispel : public CWispel, public FakeWispelScript {
public:
    FakeWispel();
    // Replies still due are dropped with the bundle.
    ~FakeWispel() override;

    void setScript(platform::Value script) override;
    std::vector<platform::Value> received() const override { return m_received; }

    void setDelegate(std::weak_ptr<CWispelDelegate> delegate) override { m_delegate = std::move(delegate); }
    int transport(const platform::Value& request) override;
    void messageFromApp(const platform::Value& message) override;
    platform::Value getNWInfoImmediate(const platform::Value& request) override;
    platform::Value GetWirelessSSIDInfo(bool includePassword) override;
    platform::Value CheckExistWAC2Network(const std::string& hardwareType) override;
    platform::Value GetKeychainPassword(const std::string& ssid) override;

private:
    // The rule for `message`, used up unless it repeats; null when none matches.
    platform::Value takeRule(const platform::Value& message);
    void play(const platform::Value& replies);

    std::weak_ptr<CWispelDelegate> m_delegate;
    platform::Value m_script = platform::Value::dictionary();
    std::vector<bool> m_used;
    std::vector<platform::Value> m_received;
    platform::Value m_refcon;
    platform::Clock::Duration m_lastDelay {};
    platform::Clock::TimePoint m_lastDeadline {};
    std::vector<platform::TimerHandle> m_pending;
};
