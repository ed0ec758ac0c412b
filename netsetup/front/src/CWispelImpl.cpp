// The principal object: dispatch of requests and control messages, the Wi-Fi name check, and the reply
// channel with its pacing.
#include <netsetup/front/CWispelImpl.h>

#include <netsetup/wifi/KLSFBundleHelper.h>
#include <netsetup/front/WispelMessage.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

using platform::Value;
using namespace std::chrono_literals;

namespace {

constexpr const char* kLastErrorCode = "kWispelPrivate_LastErrorCode";
constexpr const char* kLastMessageTime = "kWispelPrivate_LastMessageTime";
constexpr const char* kController = "kWispelPrivate_WispelController";
constexpr const char* kOption = "kWispelPrivate_Option";
constexpr const char* kRetryWirelessInfra = "kWispelPrivate_RetryWirelessInfra";
constexpr const char* kWirelessSSIDCount = "kWispelPrivate_WirelessSSIDCount";

// The progress steps a paced setup reports, in order, closed by the end mark.
constexpr int g_ReplyDelayTaskIDTable[] = { 0, 101, 102, 205, 100, -100 };
constexpr int default_ReplyDelayTaskID = 0;

platform::Clock::Duration seconds(double value)
{
    return std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(value));
}

bool beginsWithDirect(const Value& name) { return name.isString() && name.asString().starts_with("DIRECT-"); }

std::mutex g_scannerTasksMutex;
CWispelImpl::ScannerTasksFactory g_scannerTasksFactory;

} // namespace

void CWispelImpl::setScannerTasksFactory(ScannerTasksFactory factory)
{
    std::lock_guard lock(g_scannerTasksMutex);
    g_scannerTasksFactory = std::move(factory);
}

CWispelImpl::CWispelImpl()
    : m_nwInfo(platform::makeRef<CWispel_NWInfo>(this))
    , m_self(std::make_shared<CWispelImpl*>(this))
{
    // The once-per-process worker start of the original platform had no work of its own to do.
}

CWispelImpl::~CWispelImpl()
{
    *m_self = nullptr;
    m_scannerTasks.reset();
    transport_GetSSIDList_Cancel();
    m_nwInfo->stopNWInfoTimer();
    stopWirelessSSIDTimer();
    m_pacingTimer.cancel();
    for (auto& timer : m_pending)
        timer.cancel();
    // The controller goes before the rest of this object, which its destructor may still reach.
    m_private.remove(kController);
}

void CWispelImpl::setDelegate(std::weak_ptr<CWispelDelegate> delegate)
{
    m_delegate = delegate;
    m_nwInfo->setDelegate(std::move(delegate));
}

WispelController* CWispelImpl::runningController() const
{
    Value stored = m_private.get(kController);
    return stored.isOpaque() ? dynamic_cast<WispelController*>(stored.asOpaque().get()) : nullptr;
}

void CWispelImpl::later(platform::Clock::Duration delay, std::function<void()> call)
{
    std::erase_if(m_pending, [](const platform::TimerHandle& timer) { return !timer.isActive(); });
    m_pending.push_back(platform::RunLoop::current().addSingleShotTimer(delay, std::move(call)));
}

// Requests.

int CWispelImpl::transport(const Value& given)
{
    m_replyDelay = 0;
    if (!given.isDictionary())
        return -1;
    Value request = given;
    double delay = 0;
    if (request.contains("ReplyDelayTime")) {
        request = given.deepCopy();
        request.remove("ReplyDelayTime");
        delay = WispelReplyDelay(given);
    }
    int type = WispelIntValue(request, "ConnectionType");
    bool paced = WispelConnection::IsSetup(type) || type == WispelConnection::ScannerSettings;

    if (!transport_GetSSIDList_IsReady())
        return -1;
    if (!request.contains("ConnectionType"))
        return -1;
    m_stepID = 0;

    // A refused request leaves the running setup's pacing alone, so none of its replies is lost.
    auto resetPacing = [&] {
        if (!paced)
            return;
        m_replyDelay = delay;
        m_lastChainTaskID = default_ReplyDelayTaskID;
        m_pacingQueue.clear();
        m_pacingTimer.cancel();
        m_private.set(kLastMessageTime, timer_GetCurrent());
        if (type == WispelConnection::WirelessLAN && request.contains("InfraCheck"))
            m_private.set("InfraCheck", request.get("InfraCheck"));
    };

    int result;
    switch (type) {
    case WispelConnection::Initialize:
        result = transportInitialize();
        break;
    case WispelConnection::Terminate:
        result = transportTerminate();
        break;
    case WispelConnection::Probe:
        result = transport_Start(request);
        break;
    case WispelConnection::NetworkInfo:
        result = m_nwInfo->transport_getNWInfo(request);
        break;
    case WispelConnection::SSIDList:
        result = transport_GetSSIDList(request);
        break;
    case WispelConnection::ScannerSettings:
    case WispelConnection::ScanAddDevice:
    case WispelConnection::ScanResetPreferredDevice:
    case WispelConnection::ScanCheckPairing:
        if (!m_scannerTasks) {
            ScannerTasksFactory factory;
            {
                std::lock_guard lock(g_scannerTasksMutex);
                factory = g_scannerTasksFactory;
            }
            if (factory)
                m_scannerTasks = factory(*this);
        }
        if (!m_scannerTasks)
            result = -1;
        else if (type == WispelConnection::ScannerSettings)
            result = m_scannerTasks->transport_Pagewick(request);
        else
            result = m_scannerTasks->transport_TLYC(request);
        break;
    case WispelConnection::WirelessLAN:
        result = request.contains("InfraCheck") ? transport_Start_WithSSID(request, WispelConnection::WirelessLAN)
                                                : transport_Start(request);
        break;
    case WispelConnection::WirelessLANThroughDirect:
        result = transport_Start_WithSSID(request, WispelConnection::WirelessLANThroughDirect);
        break;
    default:
        result = WispelConnection::IsSetup(type) ? transport_Start(request) : -1;
        break;
    }
    if (result > 0)
        result = -1;
    if (result == 0)
        resetPacing();
    return result;
}

int CWispelImpl::transportInitialize()
{
    // The channel's own hand-off is the 0.01 s the assistant waits for.
    messageFromWispel(dictionaryWispelMessageInt(WispelConnection::Initialize, 1, 1, 0));
    return 0;
}

int CWispelImpl::transportTerminate()
{
    m_nwInfo->transport_getNWInfo_Stop(Value());
    stopWirelessSSIDTimer();
    m_private.remove(kController);
    messageFromWispel(dictionaryWispelMessageInt(WispelConnection::Terminate, 2, 1, 0));
    return 0;
}

int CWispelImpl::transport_Start(const Value& request)
{
    if (!delegate())
        return -1;
    m_private.remove(kController);
    auto controller = platform::makeRef<WispelController>(*this);
    m_private.set(kController, Value::opaque(controller));
    int result = controller->transport(request);
    if (result == 0) {
        m_private.remove(kLastErrorCode);
        m_private.remove("ErrorString");
        return 0;
    }
    m_private.remove(kController);
    return result;
}

// The Wi-Fi name check.

int CWispelImpl::transport_Start_WithSSID(const Value& request, int type)
{
    if (type == 2) {
        if (!m_private.contains(kRetryWirelessInfra))
            m_private.set(kRetryWirelessInfra, 0);
        m_private.set(kOption, request);
    }
    m_private.set(kWirelessSSIDCount, 0);
    startWirelessSSIDTimer(10ms, request);
    return 0;
}

void CWispelImpl::startWirelessSSIDTimer(platform::Clock::Duration delay, const Value& request)
{
    stopWirelessSSIDTimer();
    m_ssidCheckTimer = platform::RunLoop::current().addSingleShotTimer(
        delay, [this, request] { transport_WirelessSSID_Timer(request); });
}

void CWispelImpl::stopWirelessSSIDTimer() { m_ssidCheckTimer.cancel(); }

void CWispelImpl::sendFinal(int type, int code) { messageFromWispel(dictionaryWispelMessageInt(type, 100, 2, code)); }

void CWispelImpl::transport_WirelessSSID_Timer(const Value& request)
{
    m_ssidCheckTimer = platform::TimerHandle();
    int type = WispelIntValue(request, "ConnectionType");
    if (type == WispelConnection::WirelessLANThroughDirect) {
        Value ssid = request.get("SSID");
        if (!ssid.isString() || ssid.asString().empty() || beginsWithDirect(ssid)) {
            sendFinal(WispelConnection::WirelessLANThroughDirect, -1);
            return;
        }
    }
    Value current = GetWirelessSSIDInfo(false);
    Value name = current.isDictionary() ? current.get("SSID") : Value();
    int code = 0;
    if (!name.isString())
        code = -2100;
    else if (type == WispelConnection::WirelessLANThroughDirect && !beginsWithDirect(name))
        code = -2102;
    else if (type == WispelConnection::WirelessLAN && beginsWithDirect(name))
        code = -2101;
    if (code == 0) {
        if (transport_Start(request) != 0)
            sendFinal(type, -1);
        return;
    }
    int count = WispelIntValue(m_private, kWirelessSSIDCount);
    m_private.set(kWirelessSSIDCount, count + 1);
    if (count < (type == 2 ? 15 : 2)) {
        startWirelessSSIDTimer(2s, request);
        return;
    }
    sendFinal(type, code);
}

// Control messages.

void CWispelImpl::messageFromApp(const Value& message)
{
    if (!message.isDictionary())
        return;
    int type = 0, state = 0;
    getWispelMessageKeys(message, &type, nullptr, &state);
    if (state == 6) {
        m_nwInfo->transport_getNWInfo_Stop(Value());
        stopWirelessSSIDTimer();
        transport_GetSSIDList_Cancel();
    }
    if (type == WispelConnection::SSIDList) {
        messageFromApp_GetSSIDList(message);
        return;
    }
    if (type == WispelConnection::NetworkInfo) {
        m_nwInfo->messageFromApp(message);
        return;
    }
    if (state == 1 || state == 4 || state == 5 || state == 6) {
        if (message.contains("RefconForApp"))
            m_private.set("RefconForApp", message.get("RefconForApp"));
        else
            m_private.remove("RefconForApp");
    }
    if (WispelConnection::IsSetup(type) || type == WispelConnection::Probe) {
        if (Value stored = m_private.get(kController); stored.isOpaque()) {
            // Held for the call: the controller's work may end the run.
            platform::Ref<platform::Object> keep = stored.asOpaque();
            static_cast<WispelController*>(keep.get())->messageFromApp(message);
        }
    }
}

// Codes.

void CWispelImpl::setLastCode(int code, const std::string& text)
{
    if (!m_private.contains(kLastErrorCode))
        m_private.set(kLastErrorCode, std::to_string(code));
    if (!text.empty())
        m_private.set("ErrorString", text);
    else
        m_private.remove("ErrorString");
}

bool CWispelImpl::getLastCode(int& code, std::string& text) const
{
    text = m_private.get("ErrorString").toString();
    if (!m_private.contains(kLastErrorCode))
        return false;
    code = WispelIntValue(m_private, kLastErrorCode);
    return true;
}

// The reply channel.

void CWispelImpl::messageFromWispel(const Value& reply)
{
    if (!reply.isDictionary())
        return;
    Value copy = WispelReplyForApp(reply, m_private);
    later(10ms, [this, copy] { handOff(copy); });
}

void CWispelImpl::handOff(const Value& reply)
{
    if (perform_messageFromWispel_Retry(reply))
        return;
    // Replies already waiting keep their turn even when pacing has since been switched off.
    if (m_replyDelay < 0.2 && m_pacingQueue.empty()) {
        deliver(reply);
        return;
    }
    pace(reply);
}

bool CWispelImpl::perform_messageFromWispel_Retry(const Value& reply)
{
    if (!m_private.contains(kRetryWirelessInfra))
        return false;
    int type = 0, taskID = 0, state = 0;
    getWispelMessageKeys(reply, &type, &taskID, &state);
    if (type != 2 || taskID != 100 || state != 2 || WispelIntValue(reply, "TaskResult") != -3001)
        return false;
    int count = WispelIntValue(m_private, kRetryWirelessInfra) + 1;
    m_private.set(kRetryWirelessInfra, count);
    if (count > 2)
        return false;
    Value request = m_private.get(kOption);
    Value infraCheck = m_private.get("InfraCheck");
    m_private.remove(kController);
    m_private = Value::dictionary();
    m_private.set(kRetryWirelessInfra, count);
    m_private.set(kOption, request);
    // The pacing exemption of a checked type-2 setup holds for its retries too.
    if (!infraCheck.isNull())
        m_private.set("InfraCheck", infraCheck);
    transport_Start_WithSSID(request, 2);
    return true;
}

bool CWispelImpl::isPaced(const Value& reply) const
{
    int taskID = 0, state = 0;
    getWispelMessageKeys(reply, nullptr, &taskID, &state);
    return state == 2 && (taskID == 100 || taskID == 101 || taskID == 102 || taskID == 205);
}

bool CWispelImpl::isExempt(const Value& reply) const
{
    int type = 0, taskID = 0;
    getWispelMessageKeys(reply, &type, &taskID, nullptr);
    if (type == WispelConnection::WirelessLANThroughDirect && (taskID == 102 || taskID == 205))
        return true;
    return type == WispelConnection::WirelessLAN && taskID == 101 && m_private.contains("InfraCheck");
}

void CWispelImpl::pace(const Value& reply)
{
    if (isPaced(reply)) {
        if (isExempt(reply))
            return;
        int type = 0, taskID = 0;
        getWispelMessageKeys(reply, &type, &taskID, nullptr);
        Value result = reply.get("TaskResult");
        if (result.isString() && result.asString() == "0") {
            constexpr std::size_t count = std::size(g_ReplyDelayTaskIDTable);
            std::size_t last = count, own = count;
            for (std::size_t i = 0; i < count; ++i) {
                if (g_ReplyDelayTaskIDTable[i] == m_lastChainTaskID && last == count)
                    last = i;
                if (g_ReplyDelayTaskIDTable[i] == taskID)
                    own = i;
            }
            // Only steps between the last one and this one are filled in: a step that comes again after
            // a later one (a page shown anew after Back) must not make up a final reply.
            if (last < own) {
                for (std::size_t i = last + 1; i < own; ++i)
                    m_pacingQueue.push_back(dictionaryWispelMessageInt(type, g_ReplyDelayTaskIDTable[i], 2, 0));
            }
        }
        m_lastChainTaskID = taskID;
    }
    m_pacingQueue.push_back(reply);
    servePacingQueue();
}

void CWispelImpl::servePacingQueue()
{
    m_pacingTimer.cancel();
    if (m_pacingQueue.empty())
        return;
    const Value& head = m_pacingQueue.front();
    if (isPaced(head)) {
        Value last = m_private.get(kLastMessageTime);
        if (last.isNumber()) {
            double remaining = m_replyDelay - getIntervalTimeFromCurrent(last.toReal());
            if (remaining >= 0.2) {
                m_pacingTimer = platform::RunLoop::current().addSingleShotTimer(
                    seconds(std::min(remaining, 10.0)), [this] { servePacingQueue(); });
                return;
            }
        }
    }
    Value reply = m_pacingQueue.front();
    m_pacingQueue.pop_front();
    deliver(reply);
    if (m_private.contains(kLastMessageTime))
        m_private.set(kLastMessageTime, timer_GetCurrent());
    if (!m_pacingQueue.empty())
        m_pacingTimer = platform::RunLoop::current().addSingleShotTimer(10ms, [this] { servePacingQueue(); });
}

void CWispelImpl::deliver(const Value& reply)
{
    int taskID = 0, state = 0;
    getWispelMessageKeys(reply, nullptr, &taskID, &state);
    if (taskID == 100 && state == 2) {
        // Every value of the finished run goes, its controller included; this call may come from it.
        Value finished = m_private;
        m_private = Value::dictionary();
    }
    if (auto target = delegate())
        target->messageFromWispel(reply);
}

// Immediate questions.

namespace {

template <class Question>
Value askHelper(Question question)
{
    platform::Ref<KLSFAirPort> helper = KLSFBundleHelper::immediateLoader();
    return helper ? question(*helper) : Value();
}

} // namespace

Value CWispelImpl::getNWInfoImmediate(const Value& request) { return m_nwInfo->transport_getNWInfo_Immediate(request); }

Value CWispelImpl::GetWirelessSSIDInfo(bool includePassword)
{
    return askHelper([&](KLSFAirPort& helper) { return helper.GetWirelessSSIDInfo(includePassword); });
}

Value CWispelImpl::CheckExistWAC2Network(const std::string& hardwareType)
{
    return askHelper([&](KLSFAirPort& helper) { return helper.CheckExistWAC2Network(Value(hardwareType)); });
}

Value CWispelImpl::GetKeychainPassword(const std::string& ssid)
{
    if (ssid.empty())
        return Value();
    return askHelper([&](KLSFAirPort& helper) { return helper.GetKeychainPassword(Value(ssid)); });
}

Value CWispelImpl::GetVersion()
{
    return askHelper([](KLSFAirPort& helper) { return helper.GetVersion(); });
}

Value CWispelImpl::GetNICAvailability()
{
    return askHelper([](KLSFAirPort& helper) { return helper.GetNICAvailability(); });
}

Value CWispelImpl::GetWirelessLANStatus()
{
    return askHelper([](KLSFAirPort& helper) { return helper.GetWirelessLANStatus(); });
}

Value CWispelImpl::GetCablelessSetupCapabilityWithHWType2(const Value& hardwareType)
{
    return askHelper([&](KLSFAirPort& helper) { return helper.GetCablelessSetupCapabilityWithHWType2(hardwareType); });
}

Value CWispelImpl::GetDevicePropertyForXMLPath(const Value& path, const Value& name)
{
    return askHelper([&](KLSFAirPort& helper) { return helper.GetDevicePropertyForXMLPath(path, name); });
}

Value CWispelImpl::GetSimpleAPSetupCapabilityWithHWType(const Value& hardwareType)
{
    platform::Ref<KLSFAirPort> helper = KLSFBundleHelper::immediateSimpleAPLoader();
    return helper ? helper->GetCablelessSetupCapabilityWithHWType(hardwareType, !hardwareType.isNull()) : Value();
}

Value CWispelImpl::GetWirelessLANKeychainPassword()
{
    return askHelper([](KLSFAirPort& helper) { return helper.GetWirelessLANKeychainPassword(); });
}

bool CWispelImpl::IsPCSupport5GHz()
{
    static std::once_flag once;
    static bool answer = false;
    std::call_once(once, [] {
        platform::Ref<KLSFAirPort> helper = KLSFBundleHelper::immediateLoader();
        answer = helper && helper->IsPCSupport5GHz();
    });
    return answer;
}

Value CWispelImpl::GetSSIDList(const Value& options)
{
    return askHelper([&](KLSFAirPort& helper) { return helper.GetSSIDList(options); });
}
