// The Wi-Fi helper's answers into the cableless bridge and helper: the input is a property list
// dictionary whose entries become the fake helper's answers ("GetCurrentWirelessProperty",
// "GetCurrentIPAddressInfo", "GetCablelessSetupCapabilityWithHWType", the refusal "MoveError" ...).
// Missing or mistyped keys, names with NUL, 0xFF or over 32 bytes, long address texts and unknown
// security numbers must end as no answer, with every text of the records ending inside its field.
#include <testing/netsetup/FakeWiFiHelper.h>

#include <netsetup/managers/CHBKCablelessSetupHelper.h>

#include <platform/core/PropertyList.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Counts the helper's reports; a wait ends on the report it needs.
class Waiter : public IHBKCablelessSetupHelperCallbackIF {
public:
    void OnGetCurrentWirelessLANInfo(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS) override { done(); }
    void OnCheckBeforeCablelessSetupWithHWType(const IHBKCablelessSetupHelperIF*) override {}
    void OnChangeWirelessLANConnection(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS) override { done(); }
    void OnRestoreWirelessLANConnection(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS) override { done(); }
    void OnCreateWirelessLANConnection(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS) override { done(); }
    void OnGetUsableIPAddressInfo(const IHBKCablelessSetupHelperIF*, _HBKCSH_PROCESS) override { done(); }
    void waitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count >= count; });
    }
    int count()
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }

private:
    void done()
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

void checkEnds(const char* field, std::size_t size)
{
    if (!std::memchr(field, 0, size))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KLSFFakeScript* script = fakeWiFiScript();
    static CHBKCablelessSetupHelper* helper = [] {
        auto* made = new CHBKCablelessSetupHelper();
        made->Initialize();
        return made;
    }();
    if (!script)
        return 0;
    auto input = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!input)
        return 0;
    script->Reset();
    for (const char* operation : { "GetCurrentWirelessProperty", "GetCablelessSetupWirelessProperty",
                                   "GetCurrentIPAddressInfo", "GetCablelessSetupCapabilityWithHWType",
                                   "GetNICAvailability", "GetWirelessLANStatus", "IsCablelessSetupNow" })
        script->SetAnswer(operation, input->get(operation));
    script->SetRefusal("CheckBeforeCablelessSetupWithHWType", input->get("MoveError"));
    script->SetAnnouncedAddress(input->get("IPAddress"), input->get("SubnetMask"));

    helper->SetCheckWiFi5GHz(false, false);
    _HBKCSH_CAPABILITYINFO capability;
    std::memset(&capability, 0, sizeof capability);
    helper->GetCablelessSetupCapability("1F", &capability);
    checkEnds(capability.ESSIDName, sizeof capability.ESSIDName);
    helper->IsNICAvailable();
    helper->IsWirelessLANEnabled();

    Waiter waiter;
    _HBKCSH_WLANINFO info;
    helper->GetCurrentWirelessLANInfo(&waiter, &info, false);
    checkEnds(info.SSID, sizeof info.SSID);
    checkEnds(info.Password, sizeof info.Password);

    bool ibss = false, errorLevel = false;
    if (helper->ChangeWirelessLANConnection(&waiter, "1F", &ibss, &errorLevel, &info) == HBKCSH_PROCESS_RUNNING) {
        // Counted before the thread starts: its report may come before this thread reads the count.
        int before = waiter.count();
        helper->ChangeWirelessLANConnection_StartThread(&waiter, "1F", &ibss, &errorLevel, &info);
        waiter.waitFor(before + 1);
    }
    checkEnds(info.SSID, sizeof info.SSID);
    checkEnds(info.Password, sizeof info.Password);

    _HBKCSH_IPADDRESSINFO address;
    std::memset(&address, 0, sizeof address);
    if (helper->GetUsableIPAddressInfo(&waiter, &address) == HBKCSH_PROCESS_RUNNING) {
        int before = waiter.count();
        helper->GetUsableIPAddressInfo_StartThread(&waiter, &address);
        helper->AbortGetUsableIPAddressInfo();
        waiter.waitFor(before + 1);
    }
    // A report still on its way reaches neither the waiter nor the record after this.
    helper->AbortWirelessLANOperation();
    checkEnds(address.IPAddress, sizeof address.IPAddress);
    checkEnds(address.SubnetMask, sizeof address.SubnetMask);
    helper->GetCurrentIPAddressInfo(&address, true);
    checkEnds(address.IPAddress, sizeof address.IPAddress);
    checkEnds(address.SubnetMask, sizeof address.SubnetMask);
    // Back onto the computer's network before the next input.
    bool restoredLevel = false;
    if (helper->RestoreWirelessLANConnection(&waiter, &restoredLevel) == HBKCSH_PROCESS_RUNNING) {
        int before = waiter.count();
        helper->RestoreWirelessLANConnection_StartThread(&waiter, &restoredLevel);
        waiter.waitFor(before + 1);
    }
    helper->AbortWirelessLANOperation();
    // A worker still reporting would outlive this input, and at the end the shared helper objects.
    while (helper->GetBridge() && helper->GetBridge()->RunningWorkers() > 0)
        std::this_thread::yield();
    return 0;
}
