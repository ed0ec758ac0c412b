// The script of the fake Wi-Fi helper build: tests reach it through the exported function
// KLSF_FAKE_SCRIPT of the loaded bundle and choose what the computer's Wi-Fi looks like and how the
// helper answers. One script serves every object of the bundle, as one computer has one Wi-Fi.
#pragma once

#include <platform/core/Value.h>

#include <string_view>

class KLSFFakeScript {
public:
    // Back to the start: a computer with Wi-Fi on, no current network, default answers, empty log.
    virtual void Reset() = 0;
    // The answer of GetCurrentWirelessProperty (null: on no network). Joining a setup network replaces
    // it until EndCablelessSetup or AbortAirPortCablelessSetup puts it back.
    virtual void SetCurrentNetwork(const platform::Value& properties) = 0;
    // The answer of the named operation (its name without arguments, "GetNICAvailability"), in place of
    // the default; a Boolean for the Boolean ones. Null removes it.
    virtual void SetAnswer(std::string_view operation, const platform::Value& answer) = 0;
    // The named step answers false with this error dictionary ("IsExistIBSS" ...). Null removes it.
    virtual void SetRefusal(std::string_view operation, const platform::Value& error) = 0;
    // The scan lists of GetSSIDList, one per call; the last one repeats.
    virtual void SetScanLists(const platform::Value& lists) = 0;
    // The pass phrases the computer keeps, by network name text.
    virtual void SetStoredPassword(std::string_view ssid, std::string_view password) = 0;
    // The address the helper announces to its delegate, on a thread of its own, once
    // RunCablelessSetupWithHWType succeeds (null: never announced). A silent helper never announces.
    virtual void SetAnnouncedAddress(const platform::Value& ipAddress, const platform::Value& subnetMask) = 0;
    // Announces now, from a thread of the helper's own; waits for that thread to end.
    virtual void Announce() = 0;
    // Every call so far, in order: dictionaries with "Call" (the operation's name) and, where it took
    // one, "Options" (its argument). This is the test's own record: what the engine handed over stands
    // in it as given, pass phrases included.
    virtual platform::Value Log() = 0;

protected:
    ~KLSFFakeScript() = default;
};

extern "C" {
typedef KLSFFakeScript* (*KLSFFakeScriptFunction)();
}
#define KLSF_FAKE_SCRIPT "KLSFFakeScriptShared"
