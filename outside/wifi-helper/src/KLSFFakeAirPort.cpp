// The fake build of the Wi-Fi helper: a scripted computer Wi-Fi for tests. It joins nothing and scans
// nothing; every answer comes from the script (KLSFFakeScript.h) or a default of a computer with Wi-Fi
// on that can set a printer up.
#include <wifi-helper/KLSFAirPort.h>
#include <wifi-helper/KLSFFakeScript.h>

#include <platform/core/Bundle.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

using platform::Value;

namespace {

// Holds everything both fake helper objects answer from, behind one mutex. The public methods lock
// for themselves and std::mutex is not recursive, so a method that holds the lock must not call
// another one that takes it; step() and Announce() close their locked block first for this reason.
class FakeState final : public KLSFFakeScript {
public:
    void Reset() override
    {
        std::lock_guard lock(m_mutex);
        m_current = Value();
        m_saved = Value();
        m_answers.clear();
        m_refusals.clear();
        m_scans = Value::array();
        m_scanIndex = 0;
        m_passwords.clear();
        m_ip = Value();
        m_mask = Value();
        m_log = Value::array();
        m_inSetup = false;
        // The delegate goes too, so a test that resets the script has to call SetDelegate again
        // before it can be told of an address.
        m_delegate = nullptr;
    }
    void SetCurrentNetwork(const Value& properties) override
    {
        std::lock_guard lock(m_mutex);
        // While a setup is running this replaces the setup network alone: m_saved stays as it was,
        // and restore() puts that one back.
        m_current = properties.frozenCopy();
    }
    void SetAnswer(std::string_view operation, const Value& answer) override
    {
        std::lock_guard lock(m_mutex);
        // Null erases the entry, so null itself cannot be scripted as an answer; the operation
        // falls back to its default instead.
        if (answer.isNull())
            m_answers.erase(std::string(operation));
        else
            m_answers[std::string(operation)] = answer.frozenCopy();
    }
    // A refusal is looked up before the scripted answer of the same step, so it wins when both are
    // set. Steps go through step(); operations that ask answer() or boolean() directly take no
    // notice of refusals.
    void SetRefusal(std::string_view operation, const Value& error) override
    {
        std::lock_guard lock(m_mutex);
        if (error.isNull())
            m_refusals.erase(std::string(operation));
        else
            m_refusals[std::string(operation)] = error.frozenCopy();
    }
    void SetScanLists(const Value& lists) override
    {
        std::lock_guard lock(m_mutex);
        // Anything but an array counts as no lists at all, and each scan then finds an empty
        // array.
        m_scans = lists.isArray() ? lists.frozenCopy() : Value::array();
        m_scanIndex = 0;
    }
    void SetStoredPassword(std::string_view ssid, std::string_view password) override
    {
        std::lock_guard lock(m_mutex);
        // An empty pass phrase still makes an entry, so hasStoredPassword() answers true for it.
        // Entries stay until Reset().
        m_passwords[std::string(ssid)] = std::string(password);
    }
    void SetAnnouncedAddress(const Value& ipAddress, const Value& subnetMask) override
    {
        std::lock_guard lock(m_mutex);
        m_ip = ipAddress;
        m_mask = subnetMask;
    }
    // Runs the delegate call on a new thread and blocks until it returns. A caller must therefore
    // hold no lock that the delegate's CablelessSetupStarted needs, or both threads wait for ever.
    void Announce() override
    {
        std::thread announcer([this] {
            KLSFAirPortDelegate* delegate;
            Value ip, mask;
            {
                // The lock covers just the copying. The delegate is called after it is released,
                // so it may call back into the helper, which takes the same mutex.
                std::lock_guard lock(m_mutex);
                delegate = m_delegate;
                ip = m_ip;
                mask = m_mask;
            }
            if (delegate)
                delegate->CablelessSetupStarted(ip, mask);
        });
        announcer.join();
    }
    Value Log() override
    {
        std::lock_guard lock(m_mutex);
        // A snapshot: calls made afterwards do not show up in a log already handed out.
        return m_log.deepCopy();
    }

    void record(std::string_view call, const Value& options = Value())
    {
        std::lock_guard lock(m_mutex);
        Value entry = Value::dictionary({ { "Call", Value(call) } });
        // A null argument leaves "Options" out, so in the log it looks the same as a call without
        // an argument. The copy keeps the entry as it was at the call even if the caller changes
        // its value later.
        if (!options.isNull())
            entry.set("Options", options.deepCopy());
        m_log.append(entry);
    }
    // The scripted answer of an operation, else `fallback`.
    Value answer(std::string_view operation, Value fallback)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_answers.find(std::string(operation));
        return it != m_answers.end() ? it->second : fallback;
    }
    // The fallback serves when nothing is scripted; a scripted answer goes through toBoolean()
    // whatever its type.
    bool boolean(std::string_view operation, bool fallback) { return answer(operation, Value(fallback)).toBoolean(); }
    // A step: false with the scripted error when refused, else its scripted Boolean (true by default).
    bool step(std::string_view operation, Value* error = nullptr)
    {
        {
            // This block ends before boolean() is called below, because boolean() locks the same
            // mutex through answer().
            std::lock_guard lock(m_mutex);
            auto it = m_refusals.find(std::string(operation));
            if (it != m_refusals.end()) {
                // The error is written on a scripted refusal and nowhere else. A step made false
                // through SetAnswer leaves the caller's error as it was.
                if (error)
                    *error = it->second.deepCopy();
                return false;
            }
        }
        return boolean(operation, true);
    }

    Value current()
    {
        std::lock_guard lock(m_mutex);
        return m_current;
    }
    // Joins the setup network: the computer's network is kept to be put back.
    void join(const Value& setupNetwork)
    {
        std::lock_guard lock(m_mutex);
        // A second join without a restore keeps the first saved network. With "home" current,
        // join, join, restore ends on "home" and not on the setup network.
        if (!m_inSetup)
            m_saved = m_current;
        m_inSetup = true;
        m_current = setupNetwork;
    }
    void restore()
    {
        std::lock_guard lock(m_mutex);
        // Without a join there is nothing saved, so ending or aborting a setup that never ran
        // leaves the current network alone. The same check makes a second restore in a row
        // harmless.
        if (m_inSetup)
            m_current = m_saved;
        m_inSetup = false;
    }
    bool inSetup()
    {
        std::lock_guard lock(m_mutex);
        return m_inSetup;
    }
    // Decides whether a successful run announces. The address alone counts; the mask is not looked
    // at.
    bool hasAddress()
    {
        std::lock_guard lock(m_mutex);
        return !m_ip.isNull();
    }
    Value nextScan()
    {
        std::lock_guard lock(m_mutex);
        // Must come before the subtraction below: with no lists, size() - 1 on an unsigned size
        // would wrap to a huge index.
        if (m_scans.empty())
            return Value::array();
        // The index stops at the last list while the counter runs on. With two lists the counter
        // values 0, 1, 2, 3 give the indexes 0, 1, 1, 1.
        std::size_t index = std::min(m_scanIndex, m_scans.size() - 1);
        ++m_scanIndex;
        return m_scans.at(index).deepCopy();
    }
    // Gives an empty text for a name without an entry; hasStoredPassword() tells that apart from a
    // stored empty pass phrase.
    std::string storedPassword(const std::string& ssid)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_passwords.find(ssid);
        return it != m_passwords.end() ? it->second : std::string();
    }
    bool hasStoredPassword(const std::string& ssid)
    {
        std::lock_guard lock(m_mutex);
        return m_passwords.count(ssid) != 0;
    }
    void setDelegate(KLSFAirPortDelegate* delegate)
    {
        std::lock_guard lock(m_mutex);
        m_delegate = delegate;
    }
    KLSFAirPortDelegate* delegate()
    {
        std::lock_guard lock(m_mutex);
        return m_delegate;
    }

private:
    std::mutex m_mutex;
    Value m_current;
    // Has a meaning only while m_inSetup is true; join() fills it and restore() reads it.
    Value m_saved;
    bool m_inSetup = false;
    std::map<std::string, Value, std::less<>> m_answers;
    std::map<std::string, Value, std::less<>> m_refusals;
    Value m_scans = Value::array();
    // Number of scans answered since the lists were last set or reset; it may exceed the number of
    // lists.
    std::size_t m_scanIndex = 0;
    std::map<std::string, std::string> m_passwords;
    Value m_ip;
    Value m_mask;
    Value m_log = Value::array();
    // Borrowed and shared by both kinds of helper object: the last SetDelegate on either of them
    // counts for both.
    KLSFAirPortDelegate* m_delegate = nullptr;
};

// Made on first use and never deleted, so the pointer given out by KLSFFakeScriptShared stays good
// until the process ends, and cleaning up the shared objects does not touch it.
FakeState& state()
{
    static FakeState* shared = new FakeState();
    return *shared;
}

// Turns a network name into the key of the stored pass phrases. Data is taken byte for byte with
// no change of encoding, so the bytes of "setup" and the text "setup" find the same entry.
std::string nameText(const Value& rawName)
{
    if (rawName.isData())
        return std::string(rawName.asData().begin(), rawName.asData().end());
    return rawName.toString();
}

Value ok(Value::Dictionary entries = {})
{
    // Set last, so a "ReturnCode" among the entries is overwritten with 0. A failing code has to
    // be scripted as a whole answer.
    entries["ReturnCode"] = Value(0);
    return Value::dictionary(std::move(entries));
}

// Both fakes in one: the base class decides the interface and capability() the one default that
// differs. Objects hold no data of their own, so a setup started on one shows on the other, and
// their calls land in one log. Operations record themselves before they work out the answer, so
// refused calls are logged as well.
template <class Base>
class FakeAirPortOf : public Base {
public:
    Value GetNICAvailability() override
    {
        state().record("GetNICAvailability");
        return state().answer("GetNICAvailability",
            ok({ { "HasEnableNIC", Value(true) }, { "HasEnableWiredNIC", Value(false) },
                 { "HasEnableWirelessNIC", Value(true) }, { "HasEnableWiFiDirect", Value(false) } }));
    }
    Value GetWirelessLANStatus() override
    {
        state().record("GetWirelessLANStatus");
        return state().answer("GetWirelessLANStatus", ok({ { "IsWirelessOn", Value(true) } }));
    }
    Value GetCablelessSetupCapabilityWithHWType(const Value& hardwareType, bool ibssCheckOn) override
    {
        state().record("GetCablelessSetupCapabilityWithHWType",
            Value::dictionary({ { "HWType", hardwareType }, { "IBSSCheckOn", Value(ibssCheckOn) } }));
        return state().answer("GetCablelessSetupCapabilityWithHWType", capability());
    }
    Value GetCablelessSetupCapabilityWithHWType2(const Value& hardwareType) override
    {
        state().record("GetCablelessSetupCapabilityWithHWType2", hardwareType);
        return state().answer("GetCablelessSetupCapabilityWithHWType2",
            Value::dictionary({ { "CanCablelessSetup", Value(true) } }));
    }
    Value GetWirelessSSIDInfo(bool withPassword) override
    {
        state().record("GetWirelessSSIDInfo", Value(withPassword));
        Value current = state().current();
        // On no network there is no name to report, so the default is null, though a scripted
        // answer still applies.
        if (!current.isDictionary())
            return state().answer("GetWirelessSSIDInfo", Value());
        std::string ssid = nameText(current.get("apsESSID"));
        Value info = Value::dictionary({ { "SSID", Value(ssid) }, { "Is5GHz", Value(false) } });
        // The key is left out, rather than set to an empty text, when no pass phrase is stored for
        // the name.
        if (withPassword && state().hasStoredPassword(ssid))
            info.set("Password", Value(state().storedPassword(ssid)));
        return state().answer("GetWirelessSSIDInfo", info);
    }
    Value GetSSIDList(const Value& options) override
    {
        state().record("GetSSIDList", options);
        // The answer comes from the scan lists, and each call moves on by one list.
        return state().nextScan();
    }
    Value CheckExistWAC2Network(const Value& hardwareType) override
    {
        state().record("CheckExistWAC2Network", hardwareType);
        return state().answer("CheckExistWAC2Network", ok());
    }
    Value GetDevicePropertyForXMLPath(const Value& path, const Value& name) override
    {
        state().record("GetDevicePropertyForXMLPath", Value::dictionary({ { "Path", path }, { "Name", name } }));
        return state().answer("GetDevicePropertyForXMLPath", Value());
    }
    Value GetVersion() override
    {
        state().record("GetVersion");
        return state().answer("GetVersion", Value("1.0.0"));
    }
    Value GetWirelessLANKeychainPassword() override
    {
        state().record("GetWirelessLANKeychainPassword");
        Value current = state().current();
        // Being on no network and having no stored pass phrase both give an empty text here.
        return Value(current.isDictionary() ? state().storedPassword(nameText(current.get("apsESSID"))) : "");
    }
    Value GetKeychainPassword(const Value& name) override
    {
        state().record("GetKeychainPassword", name);
        return Value(state().storedPassword(nameText(name)));
    }

    bool IsPCSupport5GHz() override { return flag("IsPCSupport5GHz", true); }
    bool IsSupported() override { return flag("IsSupported", true); }
    bool IsRequireAdminForAirPortControl() override { return flag("IsRequireAdminForAirPortControl", false); }
    // The default follows the running setup: true from a successful run until it is ended or
    // aborted. A scripted answer overrides it and then stays the same throughout.
    bool IsCablelessSetupNow() override { return flag("IsCablelessSetupNow", state().inSetup()); }
    bool IsIBSSCreatedForCablelessSetup() override { return flag("IsIBSSCreatedForCablelessSetup", state().inSetup()); }
    bool IsWiFiDirect5GHz() override { return flag("IsWiFiDirect5GHz", false); }
    bool IsSkipedConnectionWiFiDirect5GHz() override { return flag("IsSkipedConnectionWiFiDirect5GHz", false); }
    std::int64_t AirPortBundleKind() override
    {
        state().record("AirPortBundleKind");
        return state().answer("AirPortBundleKind", Value(1)).toInteger();
    }
    std::int64_t ErrorLevel() override
    {
        state().record("ErrorLevel");
        return state().answer("ErrorLevel", Value(0)).toInteger();
    }

    Value GetCurrentWirelessProperty() override
    {
        state().record("GetCurrentWirelessProperty");
        // A scripted answer hides the current network, including the change to the setup network
        // and back. Tests that follow a join should use SetCurrentNetwork instead.
        return state().answer("GetCurrentWirelessProperty", state().current());
    }
    Value GetCablelessSetupWirelessProperty() override
    {
        state().record("GetCablelessSetupWirelessProperty");
        return state().answer("GetCablelessSetupWirelessProperty", state().inSetup() ? state().current() : Value());
    }
    Value GetKeychainPasswordWithESSID(const Value& rawName) override
    {
        state().record("GetKeychainPasswordWithESSID", rawName);
        std::string ssid = nameText(rawName);
        // Presence is tested, not length: a name with no entry gives null, while a stored empty
        // pass phrase gives a dictionary with empty values.
        if (!state().hasStoredPassword(ssid))
            return Value();
        std::string password = state().storedPassword(ssid);
        return Value::dictionary({ { "apsPasswordRaw", Value::data(Value::Bytes(password.begin(), password.end())) },
                                   { "apsPassword", Value(password) } });
    }
    bool HasKeychainPasswordWithESSID(const Value& rawName) override
    {
        state().record("HasKeychainPasswordWithESSID", rawName);
        return state().hasStoredPassword(nameText(rawName));
    }
    bool CheckChannelTo5GHzBandWithWirelessProperty(const Value& properties) override
    {
        state().record("CheckChannelTo5GHzBandWithWirelessProperty", properties);
        return state().boolean("CheckChannelTo5GHzBandWithWirelessProperty", false);
    }
    bool CheckIBSSAndWPAWithWirelessProperty(const Value& properties) override
    {
        state().record("CheckIBSSAndWPAWithWirelessProperty", properties);
        return state().boolean("CheckIBSSAndWPAWithWirelessProperty", false);
    }

    bool SetOption(const Value& options) override
    {
        state().record("SetOption", options);
        return state().step("SetOption");
    }
    bool CheckBeforeCablelessSetupWithHWType(const Value& hardwareType, Value* error) override
    {
        state().record("CheckBeforeCablelessSetupWithHWType", hardwareType);
        return state().step("CheckBeforeCablelessSetupWithHWType", error);
    }
    bool RunCablelessSetupWithHWType(const Value& hardwareType) override
    {
        state().record("RunCablelessSetupWithHWType", hardwareType);
        // Checked before the join, so a refused run leaves the computer on its own network and
        // announces nothing.
        if (!state().step("RunCablelessSetupWithHWType"))
            return false;
        // The name is data, as "apsESSID" is in the contract, and its bytes spell the same "setup"
        // that capability() reports as "ESSIDName"; the two have to change together.
        state().join(Value::dictionary({ { "apsESSID", Value::data(Value::Bytes { 's', 'e', 't', 'u', 'p' }) },
                                         { "apsBSSID", Value("02:00:00:00:00:01") },
                                         { "apsSecurityMode", Value(KLSFSecurityNone) },
                                         { "apsIsIBSS", Value(false) } }));
        // Comes after the join, so a delegate that asks for the current network already sees the
        // setup network. Announce() waits, so the delegate has been told before this call returns.
        if (state().hasAddress())
            state().Announce();
        return true;
    }
    bool SetAirPortCablelessSetupWithProperty(const Value& properties) override
    {
        state().record("SetAirPortCablelessSetupWithProperty", properties);
        return state().step("SetAirPortCablelessSetupWithProperty");
    }
    bool EndCablelessSetup() override
    {
        state().record("EndCablelessSetup");
        // Restores before the step is asked, so the computer's network comes back even when the
        // script refuses the end of the setup.
        state().restore();
        return state().step("EndCablelessSetup");
    }
    bool CheckAfterCablelessSetup() override
    {
        state().record("CheckAfterCablelessSetup");
        return state().step("CheckAfterCablelessSetup");
    }
    bool AbortAirPortCablelessSetup() override
    {
        state().record("AbortAirPortCablelessSetup");
        // As in EndCablelessSetup, the network is put back whether or not the abort is scripted to
        // fail. An abort after an end changes nothing more.
        state().restore();
        return state().step("AbortAirPortCablelessSetup");
    }

    Value GetCurrentIPAddressInfo(bool refresh) override
    {
        state().record("GetCurrentIPAddressInfo", Value(refresh));
        // A fixed default that does not follow SetAnnouncedAddress; a test that needs the two to
        // agree scripts this answer too.
        return state().answer("GetCurrentIPAddressInfo",
            Value::dictionary({ { "IPAddress", Value("192.168.1.20") }, { "SubnetMask", Value("255.255.255.0") } }));
    }
    void SetDelegate(KLSFAirPortDelegate* delegate) override
    {
        state().record("SetDelegate");
        state().setDelegate(delegate);
    }
    // Leaves no entry in the log, unlike SetDelegate.
    KLSFAirPortDelegate* Delegate() override { return state().delegate(); }

private:
    // The common path of the Boolean questions without arguments: one name serves for both the log
    // and the script, so the two cannot drift apart.
    bool flag(std::string_view operation, bool fallback)
    {
        state().record(operation);
        return state().boolean(operation, fallback);
    }
    // Declared without a general definition: each base class used with the template needs its own
    // specialization, or the program does not link.
    static Value capability();
};

// The specializations must stand before the classes derived from the template below, since the
// language requires them to be declared before a use that would instantiate the member.
template <>
Value FakeAirPortOf<KLSFAirPort>::capability()
{
    return ok({ { "CanCablelessSetup", Value(true) }, { "ESSIDName", Value("setup") }, { "Is5GHz", Value(false) } });
}

template <>
Value FakeAirPortOf<KLSFSimpleAPAirPortSetup>::capability()
{
    return ok({ { "CanSimpleAPSetup", Value(true) }, { "CanAutoSetup", Value(true) } });
}

} // namespace

class KLSFAirPortFake final : public FakeAirPortOf<KLSFAirPort> {
};
class KLSFSimpleAPAirPortSetupFake final : public FakeAirPortOf<KLSFSimpleAPAirPortSetup> {
};

// The factory knows the classes by the contract's names.
extern "C" __attribute__((visibility("default"))) platform::Object* SuiteCreatePrincipalObject(const char* className)
{
    // Comes first because building a string_view from a null pointer is undefined.
    if (!className)
        return nullptr;
    std::string_view name(className);
    // Each call makes a new object that is not kept here, separate from the shared ones but
    // working on the same state.
    if (name == "KLSFAirPort")
        return new KLSFAirPortFake();
    if (name == "KLSFSimpleAPAirPortSetup")
        return new KLSFSimpleAPAirPortSetupFake();
    return nullptr;
}

namespace {

std::mutex g_sharedMutex;
platform::Ref<KLSFAirPort> g_sharedAirPort;
platform::Ref<KLSFAirPort> g_sharedSimpleAP;

// Finds or makes the object of a slot under the lock, so threads that ask at the same time get the
// same one. The slot keeps the reference and the caller gets a borrowed pointer, which cleanup()
// may end.
KLSFAirPort* shared(platform::Ref<KLSFAirPort>& slot, bool simpleAP)
{
    std::lock_guard lock(g_sharedMutex);
    if (!slot) {
        if (simpleAP)
            slot = platform::Ref<KLSFAirPort>(new KLSFSimpleAPAirPortSetupFake(), platform::adoptRef);
        else
            slot = platform::Ref<KLSFAirPort>(new KLSFAirPortFake(), platform::adoptRef);
    }
    return slot.get();
}

// Drops the slot's reference; the next request makes a new object. The script, the log and the
// delegate live in FakeState and outlast this.
void cleanup(platform::Ref<KLSFAirPort>& slot)
{
    std::lock_guard lock(g_sharedMutex);
    slot = nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) KLSFAirPort* KLSFAirPortSharedAirPort()
{
    return shared(g_sharedAirPort, false);
}
extern "C" __attribute__((visibility("default"))) void KLSFAirPortCleanupSharedAirPort() { cleanup(g_sharedAirPort); }
extern "C" __attribute__((visibility("default"))) KLSFAirPort* KLSFSimpleAPAirPortSetupSharedSimpleAPAirPortSetup()
{
    return shared(g_sharedSimpleAP, true);
}
extern "C" __attribute__((visibility("default"))) void KLSFSimpleAPAirPortSetupCleanupSharedSimpleAPAirPortSetup()
{
    cleanup(g_sharedSimpleAP);
}
extern "C" __attribute__((visibility("default"))) KLSFFakeScript* KLSFFakeScriptShared() { return &state(); }
