// The SSID-list task: one list, or a worker thread that scans every 3 s and reports when the merged
// list gains or loses a network.
#include <netsetup/front/CWispelImpl.h>

#include <netsetup/wifi/KLSFBundleHelper.h>
#include <netsetup/front/WispelMessage.h>
#include <netsetup/front/WispelSSIDList.h>

#include <platform/core/PropertyList.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <utility>
#include <mutex>
#include <thread>

using platform::Value;
using namespace std::chrono_literals;

namespace {

constexpr const char* kTimeStamp = "kWispelPrivate_SSIDList_TimeStamp";
constexpr double kKeepSeconds = 30.0;

} // namespace

struct WispelSSIDListShared {
    std::mutex mutex;
    std::condition_variable_any changed;
    std::atomic<std::uint8_t> state { CWispelImpl::SSIDIdle };

    void set(std::uint8_t value)
    {
        {
            std::lock_guard lock(mutex);
            state = value;
        }
        changed.notify_all();
    }
};

bool WispelMergeSSIDList(Value& merged, const Value& scan, double now)
{
    // The first entry of each name and band, so a scan of many networks merges in n log n.
    std::map<std::pair<std::string, bool>, std::size_t> first;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        Value entry = merged.at(i);
        if (Value name = entry.get("SSID"); name.isString())
            first.emplace(std::pair(name.asString(), entry.get("Is5GHz").toBoolean(false)), i);
    }
    bool changed = false;
    if (scan.isArray()) {
        for (const Value& network : scan.asArray()) {
            if (!network.isDictionary() || !network.get("SSID").isString())
                continue;
            Value entry = network.deepCopy();
            entry.set(kTimeStamp, now);
            auto key = std::pair(network.get("SSID").asString(), network.get("Is5GHz").toBoolean(false));
            if (auto found = first.find(key); found != first.end()) {
                merged.replace(found->second, entry);
                continue;
            }
            first.emplace(std::move(key), merged.size());
            merged.append(entry);
            changed = true;
        }
    }
    Value::Array kept;
    kept.reserve(merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) {
        Value entry = merged.at(i);
        if (entry.get(kTimeStamp).toReal(0) + kKeepSeconds < now)
            changed = true;
        else
            kept.push_back(entry);
    }
    if (kept.size() != merged.size()) {
        merged.clear();
        for (auto& entry : kept)
            merged.append(std::move(entry));
    }
    return changed;
}

Value WispelSSIDListForReply(const Value& merged)
{
    Value list = Value::array();
    for (std::size_t i = 0; i < merged.size(); ++i) {
        Value entry = merged.at(i).deepCopy();
        entry.remove(kTimeStamp);
        list.append(entry);
    }
    return list;
}

namespace {

// The worker's reply goes to the main thread as a deep copy through the property-list form; a reply
// that cannot take that form is dropped.
void handOver(const std::shared_ptr<platform::RunLoop>& loop, const std::shared_ptr<CWispelImpl*>& self,
    const Value& reply, void (*receive)(CWispelImpl&, const Value&))
{
    auto text = platform::PropertyList::write(reply, platform::PropertyListFormat::Xml);
    if (!text)
        return;
    auto copy = platform::PropertyList::read(*text);
    if (!copy)
        return;
    loop->post([self, reply = *copy, receive] {
        if (CWispelImpl* owner = *self)
            receive(*owner, reply);
    });
}

Value scanOnce()
{
    platform::Ref<KLSFAirPort> helper = KLSFBundleHelper::immediateLoader();
    return helper ? helper->GetSSIDList(Value()) : Value();
}

} // namespace

int CWispelImpl::transport_GetSSIDList(const Value& request)
{
    auto receive = [](CWispelImpl& owner, const Value& reply) { owner.transport_GetSSIDList_Reply(reply); };
    // Replies go back to the loop of the thread that started the task: the main one.
    std::shared_ptr<platform::RunLoop> loop = platform::RunLoop::current().shared();
    if (!request.contains("Repeat")) {
        std::thread([loop, self = m_self, receive] {
            Value reply = dictionaryWispelMessageInt(0, 100, 2, 0);
            if (Value list = scanOnce(); list.isArray())
                reply.set("SSIDList", list);
            handOver(loop, self, reply, receive);
        }).detach();
        return 0;
    }

    // Each repeat run has its own shared block, so a worker left behind by a late cancel never touches
    // the next run's state.
    auto shared = std::make_shared<WispelSSIDListShared>();
    m_ssidList = shared;
    std::thread([loop, self = m_self, shared, receive] {
        shared->set(SSIDRunning);
        Value merged = Value::array();
        while (shared->state == SSIDRunning) {
            Value scan = scanOnce();
            if (shared->state != SSIDRunning)
                break;
            double now = timer_GetCurrent();
            if (WispelMergeSSIDList(merged, scan, now)) {
                Value reply = dictionaryWispelMessageInt(0, 206, 2, 0);
                if (merged.size() > 0)
                    reply.set("SSIDList", WispelSSIDListForReply(merged));
                handOver(loop, self, reply, receive);
            }
            auto& clock = platform::Clock::current();
            auto deadline = clock.now() + std::chrono::duration_cast<platform::Clock::Duration>(
                std::chrono::duration<double>(now + 3.0 - timer_GetCurrent()));
            std::unique_lock lock(shared->mutex);
            while (shared->state == SSIDRunning && clock.waitUntil(shared->changed, lock, deadline)) { }
        }
        if (shared->state == SSIDStopWithReply)
            handOver(loop, self, dictionaryWispelMessageInt(0, 206, 1, 0), receive);
        else if (shared->state == SSIDCancel)
            shared->set(SSIDIdle);
    }).detach();

    waitForSSIDListState(SSIDIdle, 10s);
    if (shared->state == SSIDIdle) {
        transport_GetSSIDList_CleanupPrivate();
        return -1;
    }
    return 0;
}

CWispelImpl::SSIDListState CWispelImpl::ssidListState() const
{
    return m_ssidList ? static_cast<SSIDListState>(m_ssidList->state.load()) : SSIDIdle;
}

void CWispelImpl::waitForSSIDListState(SSIDListState leaving, platform::Clock::Duration limit)
{
    auto shared = m_ssidList;
    if (!shared)
        return;
    auto& clock = platform::Clock::current();
    auto deadline = clock.deadlineAfter(limit);
    std::unique_lock lock(shared->mutex);
    while (shared->state == leaving && clock.waitUntil(shared->changed, lock, deadline)) { }
}

void CWispelImpl::transport_GetSSIDList_Cancel()
{
    if (ssidListState() != SSIDRunning)
        return;
    m_ssidList->set(SSIDCancel);
    waitForSSIDListState(SSIDCancel, 20s);
    transport_GetSSIDList_CleanupPrivate();
}

void CWispelImpl::messageFromApp_GetSSIDList(const Value& message)
{
    int state = WispelIntValue(message, "TaskState");
    if ((state != 1 && state != 6) || ssidListState() != SSIDRunning)
        return;
    if (message.contains("RefconForApp")) {
        m_private.set("RefconForApp", message.get("RefconForApp"));
        m_ssidList->set(SSIDStopWithReply);
        return;
    }
    transport_GetSSIDList_Cancel();
}

void CWispelImpl::transport_GetSSIDList_Reply(const Value& reply)
{
    int taskID = WispelIntValue(reply, "TaskID");
    int state = WispelIntValue(reply, "TaskState");
    if (taskID == 0 || state == 0)
        return;
    Value message = dictionaryWispelMessageInt(WispelConnection::SSIDList, taskID, state, 0);
    if (reply.contains("SSIDList"))
        message.set("SSIDList", reply.get("SSIDList"));
    messageFromWispel(message);
    if (state == 1)
        transport_GetSSIDList_CleanupPrivate();
}

void CWispelImpl::transport_GetSSIDList_CleanupPrivate()
{
    m_private.remove("kWispelPrivate_SSIDList");
    m_private.remove("RefconForApp");
    if (m_ssidList)
        m_ssidList->set(SSIDIdle);
    m_ssidList.reset();
}
