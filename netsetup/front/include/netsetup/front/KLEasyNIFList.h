// The device-list model the setup pages work on. It is the facade handle and the owner of its
// primary callback bridge, so every facade callback arrives here. It keeps the printers found by
// probing (one dictionary per device interface) and the selected entry, runs probing with a 5 s
// list timer and an optional time-out, starts the facade's commands on the selected printer,
// prepares the printer's automatic Wi-Fi settings, and turns every result into a notification that
// is posted on the main thread with the model's NotificationObject() as object.
//
// Threads: facade callbacks arrive on facade threads and touch the list only under the contents
// lock; the lock is never held while the facade is called (the facade's threads call back under
// its own locks). Timers and page-facing operations run on the main thread. The Wi-Fi frequency
// question blocks the cableless thread, polling an atomic answer; the model waits in its destructor
// until that thread has left.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/front/IKLWispelIF.h>
#include <netsetup/front/KLAirPortHelper.h>
#include <netsetup/front/KLHBKHandle.h>

#include <platform/core/RunLoop.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

inline constexpr const char* KLNIFListUpdatedNotification = "KLNIFListUpdatedNotification";
inline constexpr const char* KLGetDetailCompletedNotification = "KLGetDetailCompletedNotification";
inline constexpr const char* KLSetDetailCompletedNotification = "KLSetDetailCompletedNotification";
inline constexpr const char* KLRebootPollingCompletedNotification = "KLRebootPollingCompletedNotification";
inline constexpr const char* KLGetNetworkDiagnosisCompletedNotification = "KLGetNetworkDiagnosisCompletedNotification";
inline constexpr const char* KLCablelessSetupCompletedNotification = "KLCablelessSetupCompletedNotification";
inline constexpr const char* KLNextViewAutoChangeNotification = "KLNextViewAutoChangeNotification";
inline constexpr const char* KLBackViewAutoChangeNotification = "KLBackViewAutoChangeNotification";
inline constexpr const char* KLAdminPasswordRequestNotification = "KLAdminPasswordRequestNotification";
inline constexpr const char* KLAdminPasswordCompletedNotification = "KLAdminPasswordCompletedNotification";
inline constexpr const char* KLChangeWiFiFrequencyRequestNotification = "KLChangeWiFiFrequencyRequestNotification";
inline constexpr const char* KLChangeWiFiFrequencyCompletedNotification = "KLChangeWiFiFrequencyCompletedNotification";
inline constexpr const char* KLTCPIPSettingsResetNotification = "KLTCPIPSettingsResetNotification";

inline constexpr const char* PROPKEY_IPAddress = "IPAddress";
inline constexpr const char* PROPKEY_ModelName = "ModelName";
inline constexpr const char* PROPKEY_NIFListItemID = "NIFListItemID";
inline constexpr const char* PROPKEY_NIFPassword = "NIFPassword";
inline constexpr const char* PROPKEY_InputPassword = "InputPassword";
inline constexpr const char* PROPKEY_IsCheckPasswordAgain = "IsCheckPasswordAgain";
inline constexpr const char* PROPKEY_DeviceList = "DeviceList";
inline constexpr const char* PROPKEY_NotificationName = "NotificationName";
inline constexpr const char* PROPKEY_SSIDName = "SSIDName";
inline constexpr const char* PROPKEY_SSIDNameRaw = "SSIDNameRaw";
inline constexpr const char* PROPKEY_SSIDCommunicationMode = "CommunicationMode";
inline constexpr const char* PROPKEY_SSIDSecurityMode = "SecurityMode";
inline constexpr const char* PROPKEY_SSIDPassword = "SSIDPassword";

class KLEasyNIFList : public KLHBKHandle {
public:
    // `owner` gets the additional bridge (may be null); `airPort` null: the Wi-Fi helper bundle's.
    KLEasyNIFList(IKLHBKCallbackOwner* owner, IKLWispelIF& wispel, KLSFAirPort* airPort = nullptr);
    ~KLEasyNIFList() override;

    int Startup(const platform::Value& options) override;

    // List access, main thread.
    bool HasSelection() const;
    bool IsEmpty() const;
    std::size_t Total() const;
    int SelectionIndex() const;
    // A copy of the entries.
    platform::Value Contents() const;
    IKLWispelIF& GetWispel() const { return m_Wispel; }
    bool IsProbing() const { return m_IsProbing; }
    bool IsProbeTimeout() const { return m_IsProbeTimeout; }
    platform::Value SetupCurrentSSIDDictionary();
    // The index of the entry with exactly that "MACAddress"; -1 when none.
    int FindNIFIndexWithMACAddress(const std::string& mac) const;
    // A negative or too large index clears the selection and answers true.
    bool SetSelectionAtIndex(int index);
    void ClearList();

    void StartProbe(const std::string& notificationName, bool resolve, double timeoutSeconds, bool clearList);
    void StopProbe();

    void GetDetail() { GetDetailWithConnectType(false); }
    void GetDetailRetry() { GetDetailWithConnectType(true); }
    void DoGetDetailRequest(bool retry);
    void CheckPassword();
    void SetDetailWithPassword(const std::string* password);
    void SetDetail();
    void RebootPolling();
    void GetNetworkDiagnosis();
    bool ExecuteCablelessSetup();
    // The assistant's administrator password; null when it went back.
    void RequestAdminPassword(const std::string* password);
    // true: cancelled; false: accepted.
    void ChangeWiFiFrequency(bool cancelled);

    // Automatic Wi-Fi settings of the printer.
    void DoCheckAutoSSIDSettings();
    void CheckAutoSSIDSettingsCompleted(const platform::Value& network);
    // true: it failed and nothing was set (nothing is posted then).
    bool CallDoSetAutoSSIDSettingsRequest(bool fromOptions, const platform::Value& options);
    void DoSetAutoSSIDSettingsRequest(const platform::Value& settings);
    int CheckSSIDDictionary(const platform::Value& settings);
    // The setup-value key of a pass phrase by the device list's security mode; empty: none.
    static const char* PasswordKeyOfSecurityMode(std::int64_t securityMode);

    // "%02X%02X%02X%02X" of a dotted address; empty when it is not four numbers of 0 to 255.
    static std::string convertIPAddressToAddrValue(const std::string& address);
    // The assistant's "DeviceList": complete entries only.
    platform::Value OnProbeMakeList_ForProbeTimer() const;
    // "ConnectType" text of an entry: "0", "1", "2" or empty.
    static std::string ConnectTypeText(const platform::Value& entry);

    // Callbacks, facade threads.
    bool OnProbeWithNIFInfoProperty(CKLHBKNIFInfo* record, const platform::Value& info) override;
    bool OnGetDetailWithNIFInfoProperty(const platform::Value& info) override;
    bool OnCheckPasswordWithNIFInfoProperty(const platform::Value& info) override;
    bool OnSetDetailWithNIFInfoProperty(const platform::Value& info) override;
    bool OnRebootPollingWithNIFInfoProperty(const platform::Value& info) override;
    bool OnGetNetworkDiagnosisWithNIFInfoProperty(const platform::Value& info) override;
    bool OnGetWirelessLANInfoWithNIFInfoProperty(const platform::Value&) override { return true; }
    bool OnExecuteCablelessSetupWithNIFInfoProperty(CKLHBKNIFInfo* record, const platform::Value& info) override;
    bool OnCablelessSetupProgressWithInfoProperty(const platform::Value& info) override;
    bool OnCablelessSetupAlert(const platform::Value& info, int& answer) override;

    // Posts `name` on the main thread later, with a copy of `info` plus "NotificationName".
    void SendNotificationToMainThread(const char* name, const platform::Value& info);

private:
    void GetDetailWithConnectType(bool retry);
    bool OnProbeMakeList(CKLHBKNIFInfo* record, const platform::Value& info);
    void ProbeIntervalForTimer();
    void ProbeTimeout();
    void StartProbeTimer();
    void StopProbeTimer();
    platform::Value selectedEntry() const;
    void changeSelectedEntry(const std::function<void(platform::Value&)>& change);
    static platform::Value MakeFailedInfoDictionary(int code);

    IKLWispelIF& m_Wispel;
    KLAirPortHelper m_AirPortHelper;
    mutable CKLLockableObject m_pLockableContentsObject;
    CKLLockableObject m_pLockable1stProbeObject;
    platform::Value m_objContents = platform::Value::array();
    // The first entry of each "MACAddress", kept with the list under its lock: a search of a large
    // network merges each report without walking the whole list.
    std::unordered_map<std::string, std::size_t> m_indexOfMACAddress;
    int m_iSelectionIndex = -1;
    platform::TimerHandle m_ProbeTimer;
    platform::TimerHandle m_TimeoutProbeTimer;
    bool m_IsProbing = false;
    bool m_IsProbeTimeout = false;
    std::atomic<bool> m_IsResolveMode{false};
    std::atomic<bool> m_ResolvedIPAddress{false};
    std::string m_ProbeNotification;
    std::atomic<bool> m_RequestAdminPasswordUI{false};
    int m_OpeningTimeOut = 0;
    int m_OperationTimeOut = 0;
    std::atomic<int> m_ChangeWiFiFrequency{0};
    std::atomic<bool> m_lastStepHeldBack{false};
    // The last cableless step of the run that moved the page flow (0 before any).
    std::atomic<std::int64_t> m_CablelessMovedStep{0};
    // Threads waiting in the Wi-Fi frequency question; the destructor waits until none is left.
    std::mutex m_waitLock;
    std::condition_variable_any m_waitDone;
    int m_waiting = 0;
};
