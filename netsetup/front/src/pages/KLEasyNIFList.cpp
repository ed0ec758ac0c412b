// The device-list model: list, probing, commands on the selected printer and their notifications.
#include <netsetup/front/KLEasyNIFList.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <platform/core/Clock.h>
#include <platform/core/NotificationCenter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using platform::Value;
using namespace std::chrono_literals;

namespace {

std::string utf8(const CKLString& text)
{
    const char* bytes = static_cast<const char*>(text);
    return bytes ? bytes : "";
}

// Holds a CKLLockableObject for a scope.
class ContentsLock {
public:
    explicit ContentsLock(CKLLockableObject& object) : m_object(object), m_taken(object.Lock()) {}
    ~ContentsLock() { release(); }
    void release()
    {
        if (m_taken)
            m_object.Unlock();
        m_taken = false;
    }
    explicit operator bool() const { return m_taken; }

private:
    CKLLockableObject& m_object;
    bool m_taken;
};

} // namespace

KLEasyNIFList::KLEasyNIFList(IKLHBKCallbackOwner* owner, IKLWispelIF& wispel, KLSFAirPort* airPort)
    : KLHBKHandle(owner), m_Wispel(wispel), m_AirPortHelper(airPort)
{
}

KLEasyNIFList::~KLEasyNIFList()
{
    // A cableless thread waiting for the Wi-Fi frequency answer reads -1 and leaves before the model
    // goes.
    {
        std::unique_lock lock(m_waitLock);
        m_ChangeWiFiFrequency.store(-1);
        m_waitDone.notify_all();
        m_waitDone.wait(lock, [this] { return m_waiting == 0; });
    }
    StopProbe();
    freeFacade();
}

int KLEasyNIFList::Startup(const Value& options)
{
    {
        ContentsLock lock(m_pLockableContentsObject);
        m_objContents = Value::array();
        m_indexOfMACAddress.clear();
        m_iSelectionIndex = -1;
    }
    auto seconds = [&](const char* key) {
        Value value = options.get(key);
        long long number = value.isString() ? std::atoll(value.asString().c_str()) : value.toInteger(0);
        // Hours at most: anything longer is no time-out a person waits for.
        if (number < 0 || number > 24 * 3600)
            number = 0;
        return static_cast<int>(number * 1000);
    };
    m_OpeningTimeOut = seconds("CablelessTimeout1");
    m_OperationTimeOut = seconds("CablelessTimeout2");
    return KLHBKHandle::Startup(options);
}

bool KLEasyNIFList::HasSelection() const
{
    return SelectionIndex() >= 0;
}

bool KLEasyNIFList::IsEmpty() const
{
    return Total() == 0;
}

std::size_t KLEasyNIFList::Total() const
{
    ContentsLock lock(m_pLockableContentsObject);
    return m_objContents.size();
}

int KLEasyNIFList::SelectionIndex() const
{
    ContentsLock lock(m_pLockableContentsObject);
    return m_iSelectionIndex;
}

Value KLEasyNIFList::Contents() const
{
    ContentsLock lock(m_pLockableContentsObject);
    return m_objContents.deepCopy();
}

Value KLEasyNIFList::SetupCurrentSSIDDictionary()
{
    return m_AirPortHelper.GetCurrentSSIDDictionary(false);
}

int KLEasyNIFList::FindNIFIndexWithMACAddress(const std::string& mac) const
{
    ContentsLock lock(m_pLockableContentsObject);
    auto found = m_indexOfMACAddress.find(mac);
    return found == m_indexOfMACAddress.end() ? -1 : static_cast<int>(found->second);
}

bool KLEasyNIFList::SetSelectionAtIndex(int index)
{
    std::string mac;
    {
        ContentsLock lock(m_pLockableContentsObject);
        if (index < 0 || static_cast<std::size_t>(index) >= m_objContents.size()) {
            m_iSelectionIndex = -1;
            return true;
        }
        m_iSelectionIndex = index;
        Value address = m_objContents.at(static_cast<std::size_t>(index)).get(PROPKEY_MACAddress);
        if (!address.isString())
            return false;
        mac = address.asString();
    }
    // The facade is told outside the contents lock: its threads call back into the list under the
    // facade's own locks.
    CKLHBK* facade = GetKLHBK();
    return facade && facade->SetTargetNIFInfo(mac.c_str()) == 0;
}

void KLEasyNIFList::ClearList()
{
    {
        ContentsLock lock(m_pLockableContentsObject);
        m_objContents = Value::array();
        m_indexOfMACAddress.clear();
        m_iSelectionIndex = -1;
        m_IsResolveMode.store(false);
        m_ResolvedIPAddress.store(false);
    }
    if (CKLHBK* facade = GetKLHBK())
        facade->RemoveAllNIFInfo();
}

Value KLEasyNIFList::selectedEntry() const
{
    ContentsLock lock(m_pLockableContentsObject);
    if (m_iSelectionIndex < 0)
        return Value();
    return m_objContents.at(static_cast<std::size_t>(m_iSelectionIndex));
}

void KLEasyNIFList::changeSelectedEntry(const std::function<void(Value&)>& change)
{
    ContentsLock lock(m_pLockableContentsObject);
    if (m_iSelectionIndex < 0 || static_cast<std::size_t>(m_iSelectionIndex) >= m_objContents.size())
        return;
    Value entry = m_objContents.at(static_cast<std::size_t>(m_iSelectionIndex)).deepCopy();
    change(entry);
    m_objContents.replace(static_cast<std::size_t>(m_iSelectionIndex), entry);
}

void KLEasyNIFList::SendNotificationToMainThread(const char* name, const Value& info)
{
    Value copy = info.isDictionary() ? info.deepCopy() : Value::dictionary();
    copy.set(PROPKEY_NotificationName, std::string(name));
    copy.freeze();
    Value object = NotificationObject();
    std::string notification = name;
    onMainThread([notification, object, copy] {
        platform::NotificationCenter::defaultCenter().post(notification, object, copy);
    });
}

Value KLEasyNIFList::MakeFailedInfoDictionary(int code)
{
    return Value::dictionary({{PROPKEY_Result, Value::integer(code)}});
}

// Probing.

void KLEasyNIFList::StartProbe(const std::string& notificationName, bool resolve, double timeoutSeconds,
                               bool clearList)
{
    StopProbe();
    if (clearList)
        ClearList();
    {
        ContentsLock lock(m_pLockableContentsObject);
        m_ProbeNotification = notificationName;
        m_IsResolveMode.store(resolve);
        m_ResolvedIPAddress.store(false);
    }
    m_IsProbing = true;
    m_IsProbeTimeout = false;
    CKLHBK* facade = GetKLHBK();
    int result = facade ? facade->Probe() : 2;
    if (result != 0) {
        if (facade)
            facade->StopProbe();
        m_IsProbing = false;
        SendNotificationToMainThread(notificationName.c_str(), MakeFailedInfoDictionary(result));
        return;
    }
    if (resolve)
        return;
    if (timeoutSeconds > 0 && timeoutSeconds < 24 * 3600.0) {
        auto delay = std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(timeoutSeconds));
        m_TimeoutProbeTimer = platform::RunLoop::main().addSingleShotTimer(delay, [this] { ProbeTimeout(); });
    }
    StartProbeTimer();
}

void KLEasyNIFList::StopProbe()
{
    StopProbeTimer();
    m_TimeoutProbeTimer.cancel();
    if (m_IsProbing) {
        if (CKLHBK* facade = GetKLHBK())
            facade->StopProbe();
        m_IsProbing = false;
    }
}

void KLEasyNIFList::StartProbeTimer()
{
    StopProbeTimer();
    m_ProbeTimer = platform::RunLoop::main().addSingleShotTimer(5s, [this] { ProbeIntervalForTimer(); });
}

void KLEasyNIFList::StopProbeTimer()
{
    m_ProbeTimer.cancel();
}

void KLEasyNIFList::ProbeIntervalForTimer()
{
    StopProbeTimer();
    std::string name;
    {
        ContentsLock lock(m_pLockableContentsObject);
        name = m_ProbeNotification;
    }
    SendNotificationToMainThread(name.c_str(), Value::dictionary({{PROPKEY_DeviceList, OnProbeMakeList_ForProbeTimer()}}));
    StartProbeTimer();
}

void KLEasyNIFList::ProbeTimeout()
{
    m_TimeoutProbeTimer.cancel();
    m_IsProbeTimeout = true;
    std::string name;
    {
        ContentsLock lock(m_pLockableContentsObject);
        name = m_ProbeNotification;
    }
    SendNotificationToMainThread(name.c_str(), Value());
}

bool KLEasyNIFList::OnProbeWithNIFInfoProperty(CKLHBKNIFInfo* record, const Value& info)
{
    ContentsLock lock(m_pLockableContentsObject);
    if (!lock || !record || !info.contains(PROPKEY_NIFInfoObject))
        return true;
    OnProbeMakeList(record, info);
    if (m_IsResolveMode.load() && m_ResolvedIPAddress.load() && m_pLockable1stProbeObject.Lock()) {
        SendNotificationToMainThread(m_ProbeNotification.c_str(),
                                     Value::dictionary({{PROPKEY_DeviceList, OnProbeMakeList_ForProbeTimer()}}));
        m_pLockable1stProbeObject.Unlock();
    }
    return true;
}

bool KLEasyNIFList::OnProbeMakeList(CKLHBKNIFInfo* record, const Value& info)
{
    if (!record->IsVersionSupported())
        return false;
    std::string mac = utf8(record->GetMACAddress());
    if (mac.empty())
        return false;
    std::size_t replaceAt = m_objContents.size();
    int itemID = static_cast<int>(m_objContents.size()) + 1;
    // A listed device is replaced once, when it now answers by unicast; otherwise it stays as it is.
    if (auto found = m_indexOfMACAddress.find(mac); found != m_indexOfMACAddress.end()) {
        Value entry = m_objContents.at(found->second);
        if (!record->IsUDPUnicast() || entry.get(PROPKEY_IsUnicast).toBoolean(false))
            return false;
        replaceAt = found->second;
        itemID = static_cast<int>(entry.get(PROPKEY_NIFListItemID).toInteger(itemID));
    }
    Value entry = Value::dictionary();
    std::string ip = utf8(record->GetDisplayIPAddress());
    entry.set(PROPKEY_MACAddress, mac);
    entry.set(PROPKEY_IPAddress, ip);
    entry.set(PROPKEY_ModelName, utf8(record->GetModelname()));
    if (info.contains(PROPKEY_ConnectType))
        entry.set(PROPKEY_ConnectType, info.get(PROPKEY_ConnectType));
    entry.set(PROPKEY_IsUnicast, Value::boolean(record->IsUDPUnicast()));
    entry.set(PROPKEY_NIFListItemID, Value::integer(itemID));
    if (replaceAt < m_objContents.size()) {
        m_objContents.replace(replaceAt, entry);
    } else {
        m_indexOfMACAddress.emplace(mac, m_objContents.size());
        m_objContents.append(entry);
        if (record->IsUDPUnicast() && !ip.empty())
            m_ResolvedIPAddress.store(true);
    }
    return true;
}

std::string KLEasyNIFList::convertIPAddressToAddrValue(const std::string& address)
{
    unsigned int part[4] = {0, 0, 0, 0};
    std::size_t at = 0;
    for (int index = 0; index < 4; ++index) {
        if (index > 0) {
            if (at >= address.size() || address[at] != '.')
                return {};
            ++at;
        }
        std::size_t digits = 0;
        while (at < address.size() && std::isdigit(static_cast<unsigned char>(address[at])) && digits < 4) {
            part[index] = part[index] * 10 + static_cast<unsigned int>(address[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || part[index] > 255)
            return {};
    }
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", part[0], part[1], part[2], part[3]);
    return text;
}

std::string KLEasyNIFList::ConnectTypeText(const Value& entry)
{
    Value type = entry.get(PROPKEY_ConnectType);
    if (!type.isInteger())
        return {};
    std::int64_t value = type.asInteger();
    return value >= 0 && value <= 2 ? std::to_string(value) : std::string();
}

Value KLEasyNIFList::OnProbeMakeList_ForProbeTimer() const
{
    ContentsLock lock(m_pLockableContentsObject);
    Value list = Value::array();
    for (std::size_t index = 0; index < m_objContents.size(); ++index) {
        Value entry = m_objContents.at(index);
        Value ip = entry.get(PROPKEY_IPAddress);
        if (!entry.get(PROPKEY_MACAddress).isString() || !ip.isString() || !entry.get(PROPKEY_ModelName).isString() ||
            !entry.contains(PROPKEY_ConnectType) || !entry.contains(PROPKEY_IsUnicast))
            continue;
        std::string addrValue = convertIPAddressToAddrValue(ip.asString());
        if (addrValue.empty())
            continue;
        list.append(Value::dictionary({
            {PROPKEY_MACAddress, entry.get(PROPKEY_MACAddress)},
            {PROPKEY_IPAddress, ip},
            {"AddrValue", addrValue},
            {PROPKEY_ModelName, entry.get(PROPKEY_ModelName)},
            {PROPKEY_ConnectType, ConnectTypeText(entry)},
            {"CompleteSetting", entry.get(PROPKEY_IsUnicast).toBoolean(false) ? "true" : "false"},
        }));
    }
    return list;
}

// Commands on the selected printer.

void KLEasyNIFList::GetDetailWithConnectType(bool retry)
{
    CKLHBK* facade = GetKLHBK();
    int result = !facade ? 2 : retry ? facade->GetDetailRetry(KLHBK_USE_CONNECT_AUTO) : facade->GetDetail(KLHBK_USE_CONNECT_AUTO);
    if (result != 0)
        OnGetDetailWithNIFInfoProperty(MakeFailedInfoDictionary(result));
}

void KLEasyNIFList::DoGetDetailRequest(bool retry)
{
    StopProbe();
    GetDetailWithConnectType(retry);
}

void KLEasyNIFList::CheckPassword()
{
    if (!HasSelection())
        return;
    std::string password;
    changeSelectedEntry([&](Value& entry) {
        if (!entry.get(PROPKEY_NIFPassword).isString())
            entry.set(PROPKEY_NIFPassword, std::string());
        password = entry.get(PROPKEY_NIFPassword).asString();
    });
    CKLString wiped(password.c_str());
    CKLWipeOnExit wipe(wiped);
    std::fill(password.begin(), password.end(), '\0');
    CKLHBK* facade = GetKLHBK();
    int result = facade ? facade->CheckPassword(KLHBK_USE_CONNECT_AUTO, wiped) : 2;
    if (result != 0)
        OnCheckPasswordWithNIFInfoProperty(MakeFailedInfoDictionary(result));
}

void KLEasyNIFList::SetDetailWithPassword(const std::string* password)
{
    CKLString text(password ? password->c_str() : "");
    CKLWipeOnExit wipe(text);
    CKLHBK* facade = GetKLHBK();
    int result = facade ? facade->SetDetail(KLHBK_USE_CONNECT_AUTO, text, text) : 2;
    if (result != 0)
        OnSetDetailWithNIFInfoProperty(MakeFailedInfoDictionary(result));
}

void KLEasyNIFList::SetDetail()
{
    if (!HasSelection())
        return;
    Value entry = selectedEntry();
    Value password = entry.get(PROPKEY_NIFPassword);
    if (password.isString() && !entry.get(PROPKEY_IsCheckPasswordAgain).toBoolean(false)) {
        std::string text = password.asString();
        SetDetailWithPassword(&text);
        std::fill(text.begin(), text.end(), '\0');
        changeSelectedEntry([](Value& changed) {
            changed.remove(PROPKEY_NIFPassword);
            changed.remove(PROPKEY_InputPassword);
            changed.remove(PROPKEY_IsCheckPasswordAgain);
        });
        return;
    }
    CheckPassword();
}

void KLEasyNIFList::RebootPolling()
{
    CKLHBK* facade = GetKLHBK();
    int result = facade ? facade->RebootPolling(KLHBK_USE_CONNECT_AUTO) : 2;
    if (result != 0)
        OnRebootPollingWithNIFInfoProperty(MakeFailedInfoDictionary(result));
}

void KLEasyNIFList::GetNetworkDiagnosis()
{
    CKLHBK* facade = GetKLHBK();
    int result = facade ? facade->GetNetworkDiagnosis(KLHBK_USE_CONNECT_AUTO) : 2;
    if (result != 0)
        OnGetNetworkDiagnosisWithNIFInfoProperty(MakeFailedInfoDictionary(result));
}

bool KLEasyNIFList::ExecuteCablelessSetup()
{
    ClearList();
    CKLHBK* facade = GetKLHBK();
    if (!facade || !facade->IsCablelessSetupAvailable())
        return false;
    return facade->ExecuteCablelessSetup(m_OpeningTimeOut, m_OperationTimeOut, facade->IsSingleScannerModel()) == 0;
}

bool KLEasyNIFList::OnGetDetailWithNIFInfoProperty(const Value& info)
{
    SendNotificationToMainThread(KLGetDetailCompletedNotification, info);
    return true;
}

bool KLEasyNIFList::OnSetDetailWithNIFInfoProperty(const Value& info)
{
    SendNotificationToMainThread(KLSetDetailCompletedNotification, info);
    return true;
}

bool KLEasyNIFList::OnRebootPollingWithNIFInfoProperty(const Value& info)
{
    SendNotificationToMainThread(KLRebootPollingCompletedNotification, info);
    return true;
}

bool KLEasyNIFList::OnGetNetworkDiagnosisWithNIFInfoProperty(const Value& info)
{
    SendNotificationToMainThread(KLGetNetworkDiagnosisCompletedNotification, info);
    return true;
}

bool KLEasyNIFList::OnCheckPasswordWithNIFInfoProperty(const Value& info)
{
    int result = static_cast<int>(info.get(PROPKEY_Result).toInteger(1));
    // The rest runs on the main thread, where the pages and the selection live.
    onMainThread([this, result, info] {
        if (result == 0) {
            changeSelectedEntry([](Value& entry) { entry.remove(PROPKEY_IsCheckPasswordAgain); });
            if (m_RequestAdminPasswordUI.exchange(false))
                SendNotificationToMainThread(KLAdminPasswordCompletedNotification, Value());
            // The password is now known good; without one kept, the empty one was checked.
            changeSelectedEntry([](Value& entry) {
                if (!entry.get(PROPKEY_NIFPassword).isString())
                    entry.set(PROPKEY_NIFPassword, std::string());
            });
            SetDetail();
        } else if (result == 7) {
            bool typed = false;
            changeSelectedEntry([&](Value& entry) {
                typed = entry.contains(PROPKEY_InputPassword);
                entry.remove(PROPKEY_NIFPassword);
                entry.remove(PROPKEY_InputPassword);
                entry.remove(PROPKEY_IsCheckPasswordAgain);
            });
            m_RequestAdminPasswordUI.store(true);
            SendNotificationToMainThread(KLAdminPasswordRequestNotification,
                                         Value::dictionary({{"IsShowPasswordError", Value::boolean(typed)}}));
        } else {
            changeSelectedEntry([](Value& entry) { entry.set(PROPKEY_IsCheckPasswordAgain, Value::boolean(true)); });
            SendNotificationToMainThread(KLSetDetailCompletedNotification, info);
        }
    });
    return true;
}

void KLEasyNIFList::RequestAdminPassword(const std::string* password)
{
    if (!HasSelection())
        return;
    if (!password) {
        if (CKLHBK* facade = GetKLHBK())
            facade->SetNIFPasswordCanceled(true);
        SendNotificationToMainThread(KLBackViewAutoChangeNotification, Value());
        return;
    }
    changeSelectedEntry([&](Value& entry) {
        entry.set(PROPKEY_NIFPassword, *password);
        entry.set(PROPKEY_InputPassword, *password);
    });
    CheckPassword();
}

bool KLEasyNIFList::OnExecuteCablelessSetupWithNIFInfoProperty(CKLHBKNIFInfo* record, const Value& info)
{
    if (record && record->IsVersionSupported()) {
        Value entry = Value::dictionary({
            {PROPKEY_MACAddress, utf8(record->GetMACAddress())},
            {PROPKEY_IPAddress, utf8(record->GetDisplayIPAddress())},
            {PROPKEY_ModelName, utf8(record->GetModelname())},
        });
        ContentsLock lock(m_pLockableContentsObject);
        m_indexOfMACAddress.emplace(entry.get(PROPKEY_MACAddress).asString(), m_objContents.size());
        m_objContents.append(entry);
        m_iSelectionIndex = static_cast<int>(m_objContents.size()) - 1;
    }
    if (m_lastStepHeldBack.exchange(false))
        SendNotificationToMainThread(KLNextViewAutoChangeNotification, Value::dictionary({{PROPKEY_Step, Value::integer(9)}}));
    SendNotificationToMainThread(KLCablelessSetupCompletedNotification, info);
    return true;
}

bool KLEasyNIFList::OnCablelessSetupProgressWithInfoProperty(const Value& info)
{
    Value step = info.get(PROPKEY_Step);
    if (!step.isInteger())
        return true;
    std::int64_t value = step.asInteger();
    // Each of these steps moves the flow one page on. The end of the opening (2) is not reported
    // when the computer joined the printer's network before the opening time was over, yet the
    // flow needs its move: a later step brings the moves it skipped. A step that comes after a later
    // one (the opening timer's, late) moves nothing and is not stored over it.
    constexpr std::int64_t kMovingSteps[] = {2, 5, 9};
    const bool moving = std::find(std::begin(kMovingSteps), std::end(kMovingSteps), value) != std::end(kMovingSteps);
    if (value == 0)
        m_CablelessMovedStep.store(0);
    std::int64_t moved = m_CablelessMovedStep.load();
    if (moving) {
        do {
            if (value <= moved)
                return true;
        } while (!m_CablelessMovedStep.compare_exchange_weak(moved, value));
    }
    if (CKLHBK* facade = GetKLHBK())
        facade->SetCablelessSetupProgressStep(static_cast<_KLECS_STEP>(value));
    if (!moving)
        return true;
    for (std::int64_t skipped : kMovingSteps) {
        if (skipped <= moved || skipped > value)
            continue;
        // The page after the last step starts a new search, which frees the record the run hands
        // over next: it is shown once that record has been read.
        if (skipped == 9)
            m_lastStepHeldBack = true;
        else
            SendNotificationToMainThread(KLNextViewAutoChangeNotification,
                                         Value::dictionary({{PROPKEY_Step, Value::integer(skipped)}}));
    }
    return true;
}

bool KLEasyNIFList::OnCablelessSetupAlert(const Value& info, int& answer)
{
    answer = 0;
    if (info.get(PROPKEY_Result).toInteger(0) != 1)
        return true;
    std::unique_lock lock(m_waitLock);
    ++m_waiting;
    m_ChangeWiFiFrequency.store(1);
    SendNotificationToMainThread(KLChangeWiFiFrequencyRequestNotification, Value());
    // Polled once a second; an answer or the model's release wakes the wait at once.
    while (m_ChangeWiFiFrequency.load() == 1)
        platform::Clock::current().waitFor(m_waitDone, lock, 1s);
    answer = m_ChangeWiFiFrequency.load() == -1 ? -1 : 0;
    // Sent before the count drops: the model may go as soon as it is 0. The destructor is woken
    // with the lock still held, so it cannot go on (and free the condition) before this thread has
    // let go of both.
    SendNotificationToMainThread(KLChangeWiFiFrequencyCompletedNotification, Value());
    --m_waiting;
    m_waitDone.notify_all();
    return true;
}

void KLEasyNIFList::ChangeWiFiFrequency(bool cancelled)
{
    std::lock_guard lock(m_waitLock);
    m_ChangeWiFiFrequency.store(cancelled ? -1 : 0);
    m_waitDone.notify_all();
}
