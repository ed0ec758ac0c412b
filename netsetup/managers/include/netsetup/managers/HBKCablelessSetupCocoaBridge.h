// The cableless setup helpers' way to the computer's Wi-Fi: talks to the Wi-Fi setup object of the
// Wi-Fi helper bundle (the shared KLSFAirPort, or the simple access point's object a helper hands
// in), turns its dictionaries into _HBKCSH_WLANINFO records, runs each long outside call on a
// detached worker thread of its own and reports to its owner there. While the computer is moved it
// is the Wi-Fi object's delegate and hears the address the computer got.
//
// Threads: requests come from the setup thread; each report runs on a new worker thread that holds
// a reference to the bridge and to the Wi-Fi objects it uses, taken on the requester's thread while
// the run holds them: a worker left in an outside call after its run was given up (or at process
// exit) never looks them up again, so the front's cleanup of the shared objects neither frees them
// under it nor has it make new ones. The delegate message comes on the Wi-Fi helper's thread. The stored
// strings, the record and the armed flag sit under one lock; the owner's pointer under another,
// held while a report is delivered, so that SetCallbackIF(nullptr) returns only once no report is
// still reaching the owner. No outside call is made under either lock.
#pragma once

#include <netsetup/managers/IHBKCablelessSetupHelperIF.h>

#include <wifi-helper/KLSFAirPort.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <atomic>
#include <mutex>
#include <string>

class HBKCablelessSetupCocoaBridge final : public platform::Object, public KLSFAirPortDelegate {
public:
    // Callback identifiers of PerformCallbackFunctionWithID.
    enum : int {
        kCallbackCurrentInfo = 1,
        kCallbackChange = 2,
        kCallbackRestore = 3,
        kCallbackUsableAddress = 4,
        kCallbackCreate = 5,
    };

    HBKCablelessSetupCocoaBridge();

    void Initialize() {}
    // Wipes the kept record and key and stops being the Wi-Fi object's delegate (it holds the bridge
    // weakly, and the bridge may go now); workers still running are not waited for, nor do they make it
    // the delegate again.
    void Terminate();
    void SetCallbackIF(IHBKCablelessSetupCocoaBridgeCallbackIF* callback);
    // Retained; null: the shared KLSFAirPort.
    void SetCablelessSetup(KLSFAirPort* wifiObject);
    KLSFAirPort* GetCablelessSetup() const;
    void SetHWType(const char* text);
    void SetESSIDName(const char* text);
    // The key is wiped when replaced and when the create request has used it.
    void SetESSIDPassword(const char* text);
    void SetCheckWiFi5GHz(bool check);
    bool SetOptionDictionary(const platform::Value& options);
    bool IsWiFiDirect5GHz();
    bool IsSkipedConnectionWiFiDirect5GHz();

    // Reads the current network now into the kept record and copies it into `info` when given.
    void GetCurrentWirelessLANInfo(_HBKCSH_WLANINFO* info);
    // The read on a worker thread (never the main thread), then report 1.
    void GetCurrentWirelessLANInfoRequest();
    void ChangeWirelessLANConnectionRequest();
    void RestoreWirelessLANConnectionRequest();
    void CreateWirelessLANConnectionRequest();
    void AbortCreateWirelessLANConnectionRequest();
    // Arms the address report; an address the Wi-Fi helper announced since the move began is
    // reported at once.
    void GetUsableIPAddressInfoRequest();
    void CancelUsableIPAddressInfoRequest();
    // A read, move or restore given up: the Wi-Fi helper is told to abort on the caller's thread.
    void AbortWirelessLANOperation();
    // False without a record or Wi-Fi object, without an answer, or unless both texts have 1 to 15
    // bytes; the record is zeroed first.
    bool GetCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh);

    void UpdateWLANINFO();
    void UpdateWLANINFOWithError(const platform::Value& error, bool* ibssExists, bool* canceled);
    void PerformCallbackFunctionWithID(int identifier, bool result);

    void CablelessSetupStarted(const platform::Value& ipAddress, const platform::Value& subnetMask) override;

    // For tests: worker threads not yet ended.
    int RunningWorkers() const { return m_workers.load(); }

private:
    // A worker's own references: the Wi-Fi object, and the shared one the current network is read
    // from when the worker reads it.
    struct WiFiObjects {
        platform::Ref<KLSFAirPort> wifi;
        platform::Ref<KLSFAirPort> shared;
    };

    ~HBKCablelessSetupCocoaBridge() override;
    WiFiObjects currentObjects(bool withShared) const;
    void updateWLanInfo(const WiFiObjects& objects);
    void onThread(int identifier, bool result, const WiFiObjects& objects);
    // False, and not the delegate, once Terminate has run.
    bool becomeDelegate(const platform::Ref<KLSFAirPort>& wifi);
    template <typename Report> void report(Report&& call);
    bool check5GHz() const;

    mutable std::mutex m_stateMutex;
    platform::Ref<KLSFAirPort> m_objCablelessSetup;
    _HBKCSH_WLANINFO m_stWLanInfo;
    bool m_bUsableIPAddressCheck = false;
    bool m_hasAddress = false;
    std::string m_objIPAddress;
    std::string m_objSubnetmask;
    std::string m_objHWType;
    bool m_hasESSIDName = false;
    std::string m_objESSIDName;
    bool m_hasESSIDPassword = false;
    std::string m_objESSIDPassword;
    bool m_bCheckWiFi5GHz = false;
    bool m_terminated = false;
    platform::Ref<KLSFAirPort> m_delegateOf;

    std::mutex m_callbackMutex;
    IHBKCablelessSetupCocoaBridgeCallbackIF* m_pCallbackIF = nullptr;

    std::atomic<int> m_workers { 0 };
};
