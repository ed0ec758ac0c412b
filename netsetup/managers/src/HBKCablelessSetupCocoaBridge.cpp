// The cableless setup's bridge to the Wi-Fi helper bundle.
#include <netsetup/managers/HBKCablelessSetupCocoaBridge.h>

#include <netsetup/core/OSVersion.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <cstring>
#include <thread>
#include <utility>

using platform::Value;

namespace {

// Overwrites the characters before dropping them, because clear() alone sets the length to zero
// and leaves the key's bytes in the buffer. The volatile pointer keeps the compiler from removing
// writes that nobody reads back.
void wipe(std::string& text)
{
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

// An address text of 1 to 15 bytes, else none.
bool addressText(const Value& value, std::string& text)
{
    if (!value.isString() || value.asString().empty() || value.asString().size() > 15
        || value.asString().find('\0') != std::string::npos)
        return false;
    text = value.asString();
    return true;
}

} // namespace

HBKCablelessSetupCocoaBridge::HBKCablelessSetupCocoaBridge() { HBKCSHWipe(m_stWLanInfo); }

HBKCablelessSetupCocoaBridge::~HBKCablelessSetupCocoaBridge()
{
    HBKCSHWipe(m_stWLanInfo);
    wipe(m_objESSIDPassword);
}

void HBKCablelessSetupCocoaBridge::Terminate()
{
    // Workers still in an outside call are not waited for (a Wi-Fi helper that never answers must
    // not hold the caller): each keeps the bridge alive, and reports nothing once the owner is gone.
    platform::Ref<KLSFAirPort> delegating;
    {
        std::lock_guard lock(m_stateMutex);
        HBKCSHWipe(m_stWLanInfo);
        wipe(m_objESSIDPassword);
        m_hasESSIDPassword = false;
        m_terminated = true;
        // Taken over in the same locked section that sets m_terminated, so becomeDelegate either
        // sees the end or has already left its helper here to be found. The moved reference keeps
        // the helper alive while it is called below, outside the lock.
        delegating = std::move(m_delegateOf);
    }
    // A run that ends without putting the computer back leaves the bridge the delegate; the Wi-Fi
    // helper would tell a freed bridge about the next address.
    if (delegating && delegating->Delegate() == this)
        delegating->SetDelegate(nullptr);
}

// Answers false once Terminate has run, and the bridge is then not left as delegate. The helper is
// stored before SetDelegate, so that a later Terminate can find it. In the tight case the worker
// stores the helper, Terminate finds Delegate() is not yet this bridge and does nothing, the
// worker sets the delegate, and the second look at m_terminated takes it away again.
bool HBKCablelessSetupCocoaBridge::becomeDelegate(const platform::Ref<KLSFAirPort>& wifi)
{
    {
        std::lock_guard lock(m_stateMutex);
        if (m_terminated)
            return false;
        m_delegateOf = wifi;
    }
    if (wifi->Delegate() != this)
        wifi->SetDelegate(this);
    // A Terminate meanwhile may have looked before the delegate was set.
    bool terminated;
    {
        std::lock_guard lock(m_stateMutex);
        terminated = m_terminated;
    }
    if (terminated)
        wifi->SetDelegate(nullptr);
    return !terminated;
}

// Uses the mutex that report() holds throughout a callback. Setting null therefore waits for a
// report that is running on a worker, and later reports find no owner to call.
void HBKCablelessSetupCocoaBridge::SetCallbackIF(IHBKCablelessSetupCocoaBridgeCallbackIF* callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_pCallbackIF = callback;
}

void HBKCablelessSetupCocoaBridge::SetCablelessSetup(KLSFAirPort* wifiObject)
{
    // Declared before the lock, so it is destroyed after it: the swap leaves the previous object
    // in held, and its reference is dropped once m_stateMutex is free again.
    platform::Ref<KLSFAirPort> held(wifiObject, platform::retainRef);
    std::lock_guard lock(m_stateMutex);
    std::swap(m_objCablelessSetup, held);
}

// Gives the object set by SetCablelessSetup, or the shared AirPort when none is set. The pointer
// is borrowed, as the lock covers only the lookup; code that uses it on another thread needs a
// reference of its own, which currentObjects takes.
KLSFAirPort* HBKCablelessSetupCocoaBridge::GetCablelessSetup() const
{
    {
        std::lock_guard lock(m_stateMutex);
        if (m_objCablelessSetup)
            return m_objCablelessSetup.get();
    }
    return KLSFBundleHelper::SharedAirPort();
}

HBKCablelessSetupCocoaBridge::WiFiObjects HBKCablelessSetupCocoaBridge::currentObjects(bool withShared) const
{
    // Borrowed pointers, retained here on the requester's thread, while the run keeps them.
    WiFiObjects objects;
    objects.wifi = platform::Ref<KLSFAirPort>(GetCablelessSetup(), platform::retainRef);
    if (withShared)
        objects.shared = platform::Ref<KLSFAirPort>(KLSFBundleHelper::SharedAirPort(), platform::retainRef);
    return objects;
}

void HBKCablelessSetupCocoaBridge::SetHWType(const char* text)
{
    std::lock_guard lock(m_stateMutex);
    m_objHWType = text ? text : "";
}

void HBKCablelessSetupCocoaBridge::SetESSIDName(const char* text)
{
    std::lock_guard lock(m_stateMutex);
    // Null and "" are kept apart: an empty name counts as given, a null one as not given, and the
    // create request needs both name and password to be given.
    m_hasESSIDName = text != nullptr;
    m_objESSIDName = text ? text : "";
}

void HBKCablelessSetupCocoaBridge::SetESSIDPassword(const char* text)
{
    std::lock_guard lock(m_stateMutex);
    // The old key is overwritten first, since assigning a shorter or longer text could leave its
    // bytes in memory.
    wipe(m_objESSIDPassword);
    m_hasESSIDPassword = text != nullptr;
    if (text)
        m_objESSIDPassword = text;
}

void HBKCablelessSetupCocoaBridge::SetCheckWiFi5GHz(bool check)
{
    std::lock_guard lock(m_stateMutex);
    m_bCheckWiFi5GHz = check;
}

bool HBKCablelessSetupCocoaBridge::check5GHz() const
{
    std::lock_guard lock(m_stateMutex);
    return m_bCheckWiFi5GHz;
}

bool HBKCablelessSetupCocoaBridge::SetOptionDictionary(const Value& options)
{
    KLSFAirPort* wifi = GetCablelessSetup();
    return wifi && wifi->SetOption(options);
}

bool HBKCablelessSetupCocoaBridge::IsWiFiDirect5GHz()
{
    KLSFAirPort* wifi = GetCablelessSetup();
    return wifi && wifi->IsWiFiDirect5GHz();
}

bool HBKCablelessSetupCocoaBridge::IsSkipedConnectionWiFiDirect5GHz()
{
    KLSFAirPort* wifi = GetCablelessSetup();
    return wifi && wifi->IsSkipedConnectionWiFiDirect5GHz();
}

void HBKCablelessSetupCocoaBridge::UpdateWLANINFO() { updateWLanInfo(currentObjects(true)); }

// Rebuilds the record from the network in use. While a cableless setup is running, the setup
// object describes it; otherwise the shared AirPort does. With neither, properties stays empty and
// the reader marks the record as not usable.
void HBKCablelessSetupCocoaBridge::updateWLanInfo(const WiFiObjects& objects)
{
    KLSFAirPort* wifi = objects.wifi.get();
    KLSFAirPort* shared = objects.shared.get();
    Value properties;
    if (wifi && wifi->IsCablelessSetupNow())
        properties = wifi->GetCablelessSetupWirelessProperty();
    else if (shared)
        properties = shared->GetCurrentWirelessProperty();
    _HBKCSH_WLANINFO info;
    // Before 10.14 a description without BSSID is no complete one.
    if (properties.isDictionary() && !properties.contains("apsBSSID") && OSVersion() < 101400) {
        HBKCSHWipe(info);
        info.ErrorFlag = HBKCSH_ERROR_NOT_USABLE;
    } else {
        // Runs before the lock is taken, because check5GHz() locks m_stateMutex itself and the
        // reader calls into the Wi-Fi helper.
        HBKCSHReadWLanInfo(properties, shared, check5GHz(), info);
    }
    std::lock_guard lock(m_stateMutex);
    m_stWLanInfo = info;
    // The local copy may hold the network's password.
    HBKCSHWipe(info);
}

// Replaces the whole record by one that carries error bits alone: name, password and modes are
// zero afterwards. Both output pointers may be null.
void HBKCablelessSetupCocoaBridge::UpdateWLANINFOWithError(const Value& error, bool* ibssExists, bool* canceled)
{
    _HBKCSH_WLANINFO info;
    HBKCSHReadMoveError(error, check5GHz(), info, ibssExists, canceled);
    std::lock_guard lock(m_stateMutex);
    m_stWLanInfo = info;
}

// The blocking way to read the network: it refreshes the record on the caller's thread, even when
// info is null. GetCurrentWirelessLANInfoRequest does the same work on a worker and answers
// through the callback.
void HBKCablelessSetupCocoaBridge::GetCurrentWirelessLANInfo(_HBKCSH_WLANINFO* info)
{
    UpdateWLANINFO();
    if (!info)
        return;
    std::lock_guard lock(m_stateMutex);
    *info = m_stWLanInfo;
}

void HBKCablelessSetupCocoaBridge::GetCurrentWirelessLANInfoRequest()
{
    PerformCallbackFunctionWithID(kCallbackCurrentInfo, true);
}

void HBKCablelessSetupCocoaBridge::ChangeWirelessLANConnectionRequest()
{
    {
        // An address left from an earlier run would make the next GetUsableIPAddressInfoRequest
        // report at once, with the old network's values.
        std::lock_guard lock(m_stateMutex);
        m_hasAddress = false;
        m_objIPAddress.clear();
        m_objSubnetmask.clear();
    }
    PerformCallbackFunctionWithID(kCallbackChange, true);
}

void HBKCablelessSetupCocoaBridge::RestoreWirelessLANConnectionRequest()
{
    // Disarmed and detached before the worker starts, so an address announced while the computer
    // is being put back is not reported as a usable one.
    CancelUsableIPAddressInfoRequest();
    if (KLSFAirPort* wifi = GetCablelessSetup())
        wifi->SetDelegate(nullptr);
    PerformCallbackFunctionWithID(kCallbackRestore, true);
}

void HBKCablelessSetupCocoaBridge::CreateWirelessLANConnectionRequest()
{
    CancelUsableIPAddressInfoRequest();
    if (KLSFAirPort* wifi = GetCablelessSetup())
        wifi->SetDelegate(nullptr);
    PerformCallbackFunctionWithID(kCallbackCreate, true);
}

void HBKCablelessSetupCocoaBridge::AbortCreateWirelessLANConnectionRequest()
{
    if (KLSFAirPort* wifi = GetCablelessSetup())
        wifi->AbortAirPortCablelessSetup();
}

void HBKCablelessSetupCocoaBridge::AbortWirelessLANOperation()
{
    if (KLSFAirPort* wifi = GetCablelessSetup()) {
        // Detaching first means the aborted run can no longer announce an address to this bridge.
        // AbortCreateWirelessLANConnectionRequest leaves the delegate as it is.
        wifi->SetDelegate(nullptr);
        wifi->AbortAirPortCablelessSetup();
    }
}

// Meets CablelessSetupStarted in either order, and whichever comes second starts the report. If
// the request is first, the flag stays set until the address arrives; if the address is first,
// m_hasAddress is already true and the report starts here. The address is kept, so a further
// request reports it again until a new change request clears it.
void HBKCablelessSetupCocoaBridge::GetUsableIPAddressInfoRequest()
{
    bool announced;
    {
        std::lock_guard lock(m_stateMutex);
        m_bUsableIPAddressCheck = true;
        announced = m_hasAddress;
        // One announcement is one report.
        if (announced)
            m_bUsableIPAddressCheck = false;
    }
    if (announced)
        PerformCallbackFunctionWithID(kCallbackUsableAddress, true);
}

void HBKCablelessSetupCocoaBridge::CancelUsableIPAddressInfoRequest()
{
    std::lock_guard lock(m_stateMutex);
    m_bUsableIPAddressCheck = false;
}

// Succeeds only when the helper gives both an address and a mask of acceptable length. Without a
// helper the caller's record is left untouched; after that point it is zeroed, so a refused answer
// leaves it empty and never half filled.
bool HBKCablelessSetupCocoaBridge::GetCurrentIPAddressInfo(_HBKCSH_IPADDRESSINFO* info, bool refresh)
{
    KLSFAirPort* wifi = GetCablelessSetup();
    if (!info || !wifi)
        return false;
    HBKCSHWipe(*info);
    Value answer = wifi->GetCurrentIPAddressInfo(refresh);
    std::string address, mask;
    if (!answer.isDictionary() || !addressText(answer.get("IPAddress"), address)
        || !addressText(answer.get("SubnetMask"), mask))
        return false;
    HBKCSHCopyText(info->IPAddress, sizeof info->IPAddress, address.c_str());
    HBKCSHCopyText(info->SubnetMask, sizeof info->SubnetMask, mask.c_str());
    return true;
}

void HBKCablelessSetupCocoaBridge::CablelessSetupStarted(const Value& ipAddress, const Value& subnetMask)
{
    bool armed;
    {
        std::lock_guard lock(m_stateMutex);
        m_hasAddress = true;
        // A value that is no string becomes an empty text but still counts as an announcement, so
        // the owner may receive "" for address or mask.
        m_objIPAddress = ipAddress.isString() ? ipAddress.asString() : std::string();
        m_objSubnetmask = subnetMask.isString() ? subnetMask.asString() : std::string();
        armed = m_bUsableIPAddressCheck;
        if (armed)
            m_bUsableIPAddressCheck = false;
    }
    if (armed)
        PerformCallbackFunctionWithID(kCallbackUsableAddress, true);
}

// Starts one detached worker per request. The closure holds a reference to the bridge and the
// helper objects, which are retained here on the calling thread, so neither can disappear while
// the worker runs.
void HBKCablelessSetupCocoaBridge::PerformCallbackFunctionWithID(int identifier, bool result)
{
    platform::Ref<HBKCablelessSetupCocoaBridge> self(this, platform::retainRef);
    // Only the read and the move read the current network.
    WiFiObjects objects = currentObjects(identifier == kCallbackCurrentInfo || identifier == kCallbackChange);
    // Counted before the thread exists, so the worker's decrement cannot come before this
    // increment. If the thread cannot be started, the handler takes the count back.
    ++m_workers;
    try {
        std::thread([self, objects = std::move(objects), identifier, result] {
            self->onThread(identifier, result, objects);
            // The closure still holds self here, which keeps m_workers valid for the decrement. If
            // that is the last reference, the bridge is destroyed on this worker thread.
            --self->m_workers;
        }).detach();
    } catch (...) {
        --m_workers;
    }
}

// Calls the owner with m_callbackMutex held, which keeps SetCallbackIF from replacing it halfway.
// The callers have released m_stateMutex by then, so a callback may use the setters and requests
// that lock it.
template <typename Report> void HBKCablelessSetupCocoaBridge::report(Report&& call)
{
    std::lock_guard lock(m_callbackMutex);
    if (m_pCallbackIF)
        call(*m_pCallbackIF);
}

// Body of the worker. Its cases copy what they need under m_stateMutex, then call the helper and
// the owner without that lock. The result argument is merely handed on to the current-info and
// usable-address reports; the other cases work out their own.
void HBKCablelessSetupCocoaBridge::onThread(int identifier, bool result, const WiFiObjects& objects)
{
    // Only the worker's own references: the front may clean the shared objects up meanwhile.
    KLSFAirPort* wifi = objects.wifi.get();
    switch (identifier) {
    case kCallbackCurrentInfo: {
        updateWLanInfo(objects);
        _HBKCSH_WLANINFO info;
        {
            std::lock_guard lock(m_stateMutex);
            info = m_stWLanInfo;
        }
        // The owner gets a pointer to this local copy, valid during the call only; it is wiped
        // right after.
        report([&](auto& owner) { owner.GetCurrentWirelessLANInfoCompleted(result, &info); });
        HBKCSHWipe(info);
        break;
    }
    case kCallbackChange: {
        bool moved = false, ibss = false, canceled = false;
        // Once the owner has gone, nobody would put the computer back: no move then.
        if (wifi && becomeDelegate(objects.wifi)) {
            std::string hardwareType;
            {
                std::lock_guard lock(m_stateMutex);
                hardwareType = m_objHWType;
            }
            Value error;
            // Three outcomes are possible. A passed check refreshes the record and tries the move,
            // a failure with an error turns the record into error bits, and a failure without one
            // leaves the record as it was.
            if (wifi->CheckBeforeCablelessSetupWithHWType(Value(hardwareType), &error)) {
                // Read before the move, so the completion below hands over the network the
                // computer was on beforehand.
                updateWLanInfo(objects);
                report([](auto& owner) { owner.CheckBeforeCablelessSetupWithHWTypeCompleted(); });
                moved = wifi->RunCablelessSetupWithHWType(Value(hardwareType));
            } else if (!error.isNull()) {
                UpdateWLANINFOWithError(error, &ibss, &canceled);
            }
            // After a successful move the bridge stays delegate, because CablelessSetupStarted
            // still has to deliver the address.
            if (!moved)
                wifi->SetDelegate(nullptr);
        }
        _HBKCSH_WLANINFO info;
        {
            std::lock_guard lock(m_stateMutex);
            info = m_stWLanInfo;
        }
        // Exactly one of the two reports ends the request, and a cancel by the user takes the
        // place of the completion.
        if (canceled)
            report([](auto& owner) { owner.ChangeWirelessLANConnectionCanceled(); });
        else
            report([&](auto& owner) { owner.ChangeWirelessLANConnectionCompleted(moved, ibss, &info); });
        HBKCSHWipe(info);
        break;
    }
    case kCallbackRestore: {
        // Evaluated left to right: the check afterwards runs only when the setup could be ended,
        // and without a helper the answer is false.
        bool restored = wifi && wifi->EndCablelessSetup() && wifi->CheckAfterCablelessSetup();
        report([&](auto& owner) { owner.RestoreWirelessLANConnectionCompleted(restored); });
        break;
    }
    case kCallbackUsableAddress: {
        std::string address, mask;
        {
            std::lock_guard lock(m_stateMutex);
            address = m_objIPAddress;
            mask = m_objSubnetmask;
        }
        report([&](auto& owner) { owner.GetUsableIPAddressInfoCompleted(result, address.c_str(), mask.c_str()); });
        break;
    }
    case kCallbackCreate: {
        bool joined = false;
        std::string name, key;
        bool complete;
        {
            std::lock_guard lock(m_stateMutex);
            complete = m_hasESSIDName && m_hasESSIDPassword;
            name = m_objESSIDName;
            key = m_objESSIDPassword;
            // The stored key serves one attempt. A second create request without a new
            // SetESSIDPassword finds complete false, does not call the helper, and reports joined
            // as false.
            wipe(m_objESSIDPassword);
            m_hasESSIDPassword = false;
        }
        if (complete && wifi)
            joined = wifi->SetAirPortCablelessSetupWithProperty(
                Value::dictionary({ { "ESSIDName", Value(name) }, { "ESSIDPassword", Value(key) } }));
        wipe(key);
        report([&](auto& owner) { owner.CreateWirelessLANConnectionCompleted(joined); });
        break;
    }
    default:
        break;
    }
}
