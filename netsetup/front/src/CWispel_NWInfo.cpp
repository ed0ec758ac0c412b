// The network-information task.
#include <netsetup/front/CWispel_NWInfo.h>

#include <netsetup/front/CWispelImpl.h>
#include <netsetup/wifi/KLSFBundleHelper.h>
#include <netsetup/front/WispelMessage.h>

#include <chrono>

using platform::Value;
using namespace std::chrono_literals;

CWispel_NWInfo::~CWispel_NWInfo()
{
    stopNWInfoTimer();
    for (auto& timer : m_pending)
        timer.cancel();
}

int CWispel_NWInfo::PollingInterval(const Value& interval)
{
    int seconds = WispelIntValue(Value::dictionary({ { "Interval", interval } }), "Interval", 0);
    if (seconds >= 1 && seconds <= 999)
        return seconds;
    if (seconds >= 1000 && seconds <= 9999)
        return 999;
    return 5;
}

int CWispel_NWInfo::transport_getNWInfo(const Value& request)
{
    if (request.contains("NWInfoIntervalSec"))
        m_private.set("NWInfoIntervalSec", request.get("NWInfoIntervalSec"));
    else
        m_private.remove("NWInfoIntervalSec");
    startNWInfoTimer(0.5);
    return 0;
}

void CWispel_NWInfo::startNWInfoTimer(double seconds)
{
    stopNWInfoTimer();
    m_timer = platform::RunLoop::current().addSingleShotTimer(
        std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)),
        [this] { transport_getNWInfo_Timer(); });
}

void CWispel_NWInfo::stopNWInfoTimer()
{
    m_timer.cancel();
    m_timer = platform::TimerHandle();
}

void CWispel_NWInfo::transport_getNWInfo_Timer()
{
    m_timer = platform::TimerHandle();
    Value reply = dictionaryWispelMessageInt(WispelConnection::NetworkInfo, 200, 2, 0);
    reply.set("KLSF", transport_getNWInfo_KLSF(Value()));
    messageFromWispel(reply);
    startNWInfoTimer(PollingInterval(m_private.get("NWInfoIntervalSec")));
}

Value CWispel_NWInfo::transport_getNWInfo_Immediate(const Value&) { return transport_getNWInfo_KLSF(Value()); }

Value CWispel_NWInfo::transport_getNWInfo_KLSF(const Value& hardwareType)
{
    Value info = Value::dictionary();
    info.set("IsPCSupport5GHz", m_owner->IsPCSupport5GHz());
    auto put = [&](const char* key, Value answer) {
        if (!answer.isNull())
            info.set(key, std::move(answer));
    };
    put("GetVersion", m_owner->GetVersion());
    put("GetNICAvailability", m_owner->GetNICAvailability());
    put("GetWirelessLANStatus", m_owner->GetWirelessLANStatus());
    put("GetWirelessSSIDInfo", m_owner->GetWirelessSSIDInfo(false));
    put("GetCablelessSetupCapabilityWithHWType2", m_owner->GetCablelessSetupCapabilityWithHWType2(hardwareType));
    platform::Ref<KLSFAirPort> simpleAP = KLSFBundleHelper::immediateSimpleAPLoader();
    if (simpleAP)
        put("GetSimpleAPSetupCapabilityWithHWType", simpleAP->GetCablelessSetupCapabilityWithHWType(Value(), false));
    return info;
}

void CWispel_NWInfo::transport_getNWInfo_Stop(const Value& refcon)
{
    bool polling = m_timer.isActive();
    stopNWInfoTimer();
    if (!polling || refcon.isNull())
        return;
    messageFromWispel(dictionaryWispelMessageInt(WispelConnection::NetworkInfo, 200, 1, 0));
}

void CWispel_NWInfo::messageFromApp(const Value& message)
{
    int state = WispelIntValue(message, "TaskState");
    if (state != 1 && state != 4 && state != 5 && state != 6)
        return;
    Value refcon = message.get("RefconForApp");
    if (!refcon.isNull())
        m_private.set("RefconForApp", refcon);
    else
        m_private.remove("RefconForApp");
    if (state == 1 || state == 6)
        transport_getNWInfo_Stop(refcon);
}

void CWispel_NWInfo::messageFromWispel(const Value& reply)
{
    if (!reply.isDictionary())
        return;
    Value copy = WispelReplyForApp(reply, m_private);
    std::erase_if(m_pending, [](const platform::TimerHandle& timer) { return !timer.isActive(); });
    m_pending.push_back(RunLoopPerformSelector([this, copy] {
        int taskID = WispelIntValue(copy, "TaskID");
        if (taskID == 100 && WispelIntValue(copy, "TaskState") == 2)
            m_private = Value::dictionary();
        if (auto target = m_delegate.lock())
            target->messageFromWispel(copy);
    }));
}
