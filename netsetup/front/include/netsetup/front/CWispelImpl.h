// The network-setup bundle's principal object ("CWispel"): takes the assistant's requests, runs each as
// a task of its own or through a per-transport controller, routes control messages to the running work,
// runs the Wi-Fi name check before setups of types 2 (with "InfraCheck") and 11, and sends every reply
// through one channel: a copy without "UI", the kept "RefconForApp" echoed on ends and rejections, handed
// to the main run loop 0.01 s later and, for setups that ask for it, paced by "ReplyDelayTime" with
// skipped progress steps filled in.
//
// Main thread only, apart from the SSID-list worker, which shares with it only the list state (an atomic)
// and hands its replies over through the main run loop. Releasing the object cancels every reply still
// pending; a worker still running then ends at its next look at the state.
#pragma once

#include <netsetup/front/CWispel_NWInfo.h>
#include <netsetup/front/IKLWispelIF.h>
#include <netsetup/front/WispelController.h>

#include <netsetup/interface/CWispel.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the SSID-list worker and the main thread share; it outlives whichever of the two ends last.
struct WispelSSIDListShared;

class CWispelImpl;

// The scanner applications' tasks (10004 to 10007), which run the launchers of the pages' library;
// that library puts their maker in (WispelUsePages). Main thread only; dropped with the principal
// object, after which no report of a launcher reaches it.
class WispelScannerTasks {
public:
    virtual ~WispelScannerTasks() = default;
    // 0 when accepted (the replies follow), -1 when refused.
    virtual int transport_Pagewick(const platform::Value& request) = 0;
    virtual int transport_TLYC(const platform::Value& request) = 0;
};

class CWispelImpl final : public CWispel, public IKLWispelIF {
public:
    // The SSID-list task's states.
    enum SSIDListState : std::uint8_t { SSIDIdle = 0, SSIDRunning = 1, SSIDStopWithReply = 2, SSIDCancel = 3 };

    CWispelImpl();
    ~CWispelImpl() override;

    using ScannerTasksFactory = std::function<std::unique_ptr<WispelScannerTasks>(CWispelImpl&)>;
    // Without a maker, requests 10004 to 10007 are refused.
    static void setScannerTasksFactory(ScannerTasksFactory factory);

    // The assistant's side.
    void setDelegate(std::weak_ptr<CWispelDelegate> delegate) override;
    std::shared_ptr<CWispelDelegate> delegate() const { return m_delegate.lock(); }
    int transport(const platform::Value& request) override;
    void messageFromApp(const platform::Value& message) override;
    platform::Value getNWInfoImmediate(const platform::Value& request) override;
    platform::Value GetWirelessSSIDInfo(bool includePassword) override;
    platform::Value CheckExistWAC2Network(const std::string& hardwareType) override;
    platform::Value GetKeychainPassword(const std::string& ssid) override;

    // Immediate questions to the Wi-Fi helper, each of a fresh helper object; null without the helper.
    platform::Value GetVersion();
    platform::Value GetNICAvailability();
    platform::Value GetWirelessLANStatus();
    platform::Value GetCablelessSetupCapabilityWithHWType2(const platform::Value& hardwareType);
    platform::Value GetDevicePropertyForXMLPath(const platform::Value& path, const platform::Value& name);
    platform::Value GetSimpleAPSetupCapabilityWithHWType(const platform::Value& hardwareType);
    platform::Value GetWirelessLANKeychainPassword();
    // Asked of the helper once per process.
    bool IsPCSupport5GHz();
    platform::Value GetSSIDList(const platform::Value& options);

    // The reply entry of everything inside the bundle (main thread). A reply that is no dictionary is
    // ignored.
    void messageFromWispel(const platform::Value& reply) override;

    // Values of the running work; cleared when the final reply is delivered.
    platform::Value getPrivate() const { return m_private; }
    CWispel_NWInfo& getNWInfoContext() { return *m_nwInfo; }
    // Keeps the first code recorded since the last clearing; the text of the last one (none when empty).
    void setLastCode(int code, const std::string& text) override;
    bool getLastCode(int& code, std::string& text) const override;
    int GetCurrentStepID() const override { return m_stepID; }
    void SetCurrentStepID(int stepID) override { m_stepID = stepID; }
    double replyDelay() const { return m_replyDelay; }
    WispelController* runningController() const;
    SSIDListState ssidListState() const;
    bool transport_GetSSIDList_IsReady() const { return ssidListState() == SSIDIdle; }

private:
    int transportInitialize();
    int transportTerminate();
    int transport_Start(const platform::Value& request);
    int transport_Start_WithSSID(const platform::Value& request, int type);
    void startWirelessSSIDTimer(platform::Clock::Duration delay, const platform::Value& request);
    void stopWirelessSSIDTimer();
    void transport_WirelessSSID_Timer(const platform::Value& request);
    void sendFinal(int type, int code);

    // The channel.
    void handOff(const platform::Value& reply);
    bool perform_messageFromWispel_Retry(const platform::Value& reply);
    void pace(const platform::Value& reply);
    void servePacingQueue();
    void deliver(const platform::Value& reply);
    bool isPaced(const platform::Value& reply) const;
    bool isExempt(const platform::Value& reply) const;
    void later(platform::Clock::Duration delay, std::function<void()> call);

    // The SSID-list task.
    int transport_GetSSIDList(const platform::Value& request);
    void transport_GetSSIDList_Cancel();
    void messageFromApp_GetSSIDList(const platform::Value& message);
    void transport_GetSSIDList_Reply(const platform::Value& reply);
    void transport_GetSSIDList_CleanupPrivate();
    void waitForSSIDListState(SSIDListState leaving, platform::Clock::Duration limit);

    std::weak_ptr<CWispelDelegate> m_delegate;
    platform::Value m_private = platform::Value::dictionary();
    platform::Ref<CWispel_NWInfo> m_nwInfo;
    std::deque<platform::Value> m_pacingQueue;
    int m_lastChainTaskID = 0;
    double m_replyDelay = 0;
    int m_stepID = 0;
    std::unique_ptr<WispelScannerTasks> m_scannerTasks;
    std::shared_ptr<WispelSSIDListShared> m_ssidList;
    platform::TimerHandle m_ssidCheckTimer;
    platform::TimerHandle m_pacingTimer;
    std::vector<platform::TimerHandle> m_pending;
    // Cleared by the destructor, so calls the worker posted to the main loop find no object.
    std::shared_ptr<CWispelImpl*> m_self;
};
