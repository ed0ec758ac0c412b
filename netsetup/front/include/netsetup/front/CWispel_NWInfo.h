// The network-information task (ConnectionType 10003): the Wi-Fi helper's answers about the computer's
// interfaces, Wi-Fi and current network gathered into one dictionary, sent at the request's interval
// through a channel of its own (no pacing), and built at once for getNWInfoImmediate. Main thread only.
#pragma once

#include <netsetup/interface/CWispel.h>

#include <platform/core/Object.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <memory>
#include <vector>

class CWispelImpl;

class CWispel_NWInfo final : public platform::Object {
public:
    explicit CWispel_NWInfo(CWispelImpl* owner) : m_owner(owner) { }
    ~CWispel_NWInfo() override;

    void setDelegate(std::weak_ptr<CWispelDelegate> delegate) { m_delegate = std::move(delegate); }

    // Keeps the request's "NWInfoIntervalSec" and polls, the first time 0.5 s from now. Answers 0.
    int transport_getNWInfo(const platform::Value& request);
    platform::Value transport_getNWInfo_Immediate(const platform::Value& request);
    // Stops polling; with a reference value an end reply carrying it follows, when polling was running.
    void transport_getNWInfo_Stop(const platform::Value& refcon);
    platform::Value transport_getNWInfo_KLSF(const platform::Value& hardwareType);
    void messageFromApp(const platform::Value& message);
    void messageFromWispel(const platform::Value& reply);
    void stopNWInfoTimer();
    bool isPolling() const { return m_timer.isActive(); }

    // The interval the stored "NWInfoIntervalSec" gives, in seconds.
    static int PollingInterval(const platform::Value& interval);

private:
    void startNWInfoTimer(double seconds);
    void transport_getNWInfo_Timer();

    CWispelImpl* m_owner;
    std::weak_ptr<CWispelDelegate> m_delegate;
    platform::Value m_private = platform::Value::dictionary();
    platform::TimerHandle m_timer;
    std::vector<platform::TimerHandle> m_pending;
};
