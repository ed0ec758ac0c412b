// Runs one setup for the per-transport controller. It has no window: it makes the device-list model
// (which starts the facade), one headless page per row of its page table, and moves between them as
// the facade's screen sequence says, driven by the assistant's control messages and by the automatic
// "next" and "back" notifications of the model and the pages. It also carries the administrator
// password exchange (TaskID 104) and the Wi-Fi frequency exchange of the cableless setup (TaskID 105).
//
// Main thread only. Every page change that a notification asks for is deferred 0.01 s through the
// main run loop, so it never runs inside the notifying call.
#pragma once

#include <netsetup/front/IKLWispelIF.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKLHBK;
class KLEasyNIFList;
class KLBaseViewController;
class KLOperationPane;

// Posted (object null) when the facade's start-up has ended; user info {"Result": number}.
inline constexpr const char* KLMainViewControllerSetupCompletedNotification =
    "KLMainViewControllerSetupCompletedNotification";

class KLMainViewController {
public:
    explicit KLMainViewController(IKLWispelIF& wispel);
    ~KLMainViewController();
    KLMainViewController(const KLMainViewController&) = delete;
    KLMainViewController& operator=(const KLMainViewController&) = delete;

    // 0: the facade is starting and KLMainViewControllerSetupCompletedNotification follows; 16 or a
    // start result of the facade handle (11 refused option; 4, 6, 18, 20, 21, 24 the facade's own):
    // nothing follows.
    int SetupWithOptions(const platform::Value& options);

    void SetupCurrentSSIDDictionary();
    // Starts the model's probe with that notification name, in resolve mode when a MAC address was
    // given, without a time-out, the list cleared.
    void StartProbe(const std::string& notificationName);
    void StopProbe();
    bool IsProbing() const;
    bool IsProbeResolveIP() const { return m_IsProbeResolveIP; }
    CKLHBK* GetKLHBK() const;
    KLEasyNIFList* GetNIFList() const { return m_objNIFList.get(); }

    // Shows the facade's current page.
    void firstPage();
    // The page of the facade's current page ID; null when none.
    KLBaseViewController* CurrentViewController() const;
    KLBaseViewController* ViewControllerForPage(int pageID) const;

    // A control message of the assistant (TaskID, TaskState, ...).
    void messageFromApp(const platform::Value& message);

    // 1 next, 2 back, 3 change; the current page is asked first.
    void ChangeOperation(int operation);
    void ExecuteChangeOperation(int operation);
    void ChangeOperation_Cancel();

    // The start options the pages read ("ConnectionType", "ModelName", "ScanSetting", "SSID",
    // "Password", "UsbKeychainPassword"), as they came; a dictionary, empty for anything else.
    static platform::Value makeOptionProperty(const platform::Value& options);

    // The page table: class name, page ID, step ID, in creation order.
    struct PageRow {
        const char* className;
        int pageID;
        int stepID;
    };
    static const std::vector<PageRow>& PageTable();

private:
    void observe(const char* name, void (KLMainViewController::*handler)(const platform::Notification&));
    void InitializeKLHBKHanleCompleted(const platform::Notification& note);
    void NextViewAutoChanged(const platform::Notification& note);
    void BackViewAutoChanged(const platform::Notification& note);
    void DoAdminPassword_Request(const platform::Notification& note);
    void DoAdminPassword_Complete(const platform::Notification& note);
    void DoChangeWiFiFrequency_Request(const platform::Notification& note);
    void DoChangeWiFiFrequency_Complete(const platform::Notification& note);
    void DoAdminPassword_Confirm(const platform::Value& message);
    void DoChangeWiFiFrequency_Confirm(const platform::Value& message);
    void AbortOperationPaneChanged_Error();
    bool MakeViewControllers();
    void later(std::function<void()> call);
    void send(const char* taskID, const char* state, const char* result, const char* canDoBack);

    IKLWispelIF& m_Wispel;
    platform::Value m_objOptionProperty;
    std::unique_ptr<KLEasyNIFList> m_objNIFList;
    std::map<int, std::unique_ptr<KLBaseViewController>> m_objViewControllers;
    std::unique_ptr<KLOperationPane> m_objOperationPane;
    bool m_IsProbeResolveIP = false;
    std::vector<platform::ObserverToken> m_observers;
    std::vector<platform::TimerHandle> m_pending;
    // Cleared when the controller goes, so that a deferred call already queued does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
