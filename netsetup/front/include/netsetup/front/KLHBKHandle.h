// Owner of one setup facade: checks a setup request's start options against the option table, turns
// them into the facade's start parameters, starts the facade, applies the display filter the options
// ask for once it has started, and announces the end of start-up and of termination on the main
// thread. The process-wide error information says why a start was refused.
//
// Startup, Terminate and the callback registrations run on the main thread; OnInitializeWithResult,
// OnTerminate and OnInternalErrorWithInfoProperty on the facade's thread, which hand what they
// announce to the main run loop without waiting.
#pragma once

#include <netsetup/front/KLHBKCallbackCocoaBridge.h>

#include <platform/core/Value.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CKLHBK;

inline constexpr const char* KLHBKHanleInitializeCompletedNotification = "KLHBKHanleInitializeCompletedNotification";
inline constexpr const char* KLHBKHanleTerminateCompletedNotification = "KLHBKHanleTerminateCompletedNotification";
inline constexpr const char* PROPKEY_OptionInvalidKey = "InvalidKey";
inline constexpr const char* PROPKEY_OptionCheckResult = "CheckResult";

class KLHBKHandle : public IKLHBKCallbackOwner {
public:
    // `owner` receives the forwarded callbacks of its additional bridge and the internal-error report.
    explicit KLHBKHandle(IKLHBKCallbackOwner* owner);
    ~KLHBKHandle() override;
    KLHBKHandle(const KLHBKHandle&) = delete;
    KLHBKHandle& operator=(const KLHBKHandle&) = delete;

    // The 27 keys a start-option dictionary may hold, in table order.
    static const std::vector<std::string>& OptionKeys();
    // A copy of the error information ({"InvalidKey", "CheckResult"}); ClearErrorInfo empties it.
    static platform::Value ErrorInfo();
    static bool ClearErrorInfo();
    static void setErrorInfo(const platform::Value& value, const std::string& key);

    // 0: the facade starts and KLHBKHanleInitializeCompletedNotification follows. Otherwise no facade
    // exists and nothing follows: 6, 11, 16, 20 or 21 as they come, and 20 for every other refusal of
    // Initialize.
    virtual int Startup(const platform::Value& options);
    bool Terminate();
    CKLHBK* GetKLHBK() const { return m_poKLHBK.get(); }
    bool IsInitialized() const { return m_bIsInitialized.load(); }
    bool AddCallbackWithOwner(IKLHBKCallbackOwner* owner);
    void RemoveCallbackWithOwner(IKLHBKCallbackOwner* owner);
    // "true"/"false" into `text` when given.
    bool CanDoBack(std::string* text = nullptr) const;

    // The key and format check of the option table; the first wrong key is stored under "InvalidKey".
    static bool CheckOptions(const platform::Value& options);
    static bool CheckString_IsDigit(const std::string& text);
    static bool CheckString_IsHex(const std::string& text);
    static bool isValidMACAddress(const std::string& text);

    // The facade's settings folder for every later start; empty (the default): the facade's own.
    static void SetSettingsFolder(const std::string& path);

    // The start parameters the options give (texts point into `storage`); false when an option is
    // invalid ("InvalidKey" names the last one).
    struct Parameters;
    static bool ReadOptions(const platform::Value& options, Parameters& out);

    bool OnInitializeWithResult(int result) override;
    bool OnTerminate() override;
    bool OnInternalErrorWithInfoProperty(const platform::Value& info) override;

    // The object the handle's notifications are posted with (the model's identity).
    const platform::Value& NotificationObject() const { return m_notificationObject; }

protected:
    int SetupWithOptions(const platform::Value& options);
    // The facade a start makes; tests give one that answers as they script it.
    virtual std::unique_ptr<CKLHBK> MakeFacade();
    // Runs a call on the main run loop later, and only while this handle lives.
    void onMainThread(std::function<void()> call);
    void freeFacade();

    IKLHBKCallbackOwner* m_objOwner;
    std::vector<std::unique_ptr<KLHBKCallbackCocoaBridge>> m_objCallbackList;
    platform::Value m_objOptions;
    std::unique_ptr<CKLHBK> m_poKLHBK;
    std::unique_ptr<KLHBKCallbackCocoaBridge> m_poKLHBKCallbackCocoaBridge;
    std::unique_ptr<KLHBKStringProviderCocoaBridge> m_poKLHBKStringProviderCocoaBridge;
    std::atomic<bool> m_bIsInitialized{false};
    platform::Value m_notificationObject;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

struct KLHBKHandle::Parameters {
    uint32_t connectionMode = 10;
    std::string destinationCode;
    int32_t productType = -1;
    std::string deviceInfoFilePath;
    bool hasDeviceInfoFilePath = false;
    uint32_t uiFlags = 0;
    int32_t deviceType = -1;
    int32_t wacMode = -1;
    bool localStartOptionOff = false;
    bool guideless = false;
    int32_t printer5GHz = -1;
    std::string ssid;
    bool hasSSID = false;
    std::string password;
    bool hasPassword = false;
    bool adhoc = false;
    bool usbKeychainPassword = false;
    ~Parameters();
};
