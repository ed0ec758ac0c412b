// The discovery interface of the stand-in plug-in. A search probes the listed simulated printers in
// rounds on a thread of its own (one round at once on open, so the list is ready for get list), and
// reports each round through the host's result callback.
#include <io-plugin/VEKDeviceDirectory.h>
#include "VEKInterfaces.h"

#include <io-plugin/VEKPlugInInterface.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>

namespace vekplugin {

namespace {

using platform::Value;

constexpr auto roundInterval = std::chrono::milliseconds(200);

struct Search {
    int32_t kind = 0;
    int32_t mask = 0;
    Value request;
    VEKResultCallback callback = nullptr;
    void* context = nullptr;
};

// Shared with the search thread, which may outlive the interface object when a host ends the search
// from inside its own result callback.
struct Core {
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    // Each open starts a new generation; a thread left from an earlier one ends without reporting.
    std::uint64_t generation = 0;
    Search search;
    Value list;
    std::thread worker;
};

struct Discovery {
    const VEKDiscoveryTable* table;
    std::atomic<uint32_t> references { 1 };
    std::shared_ptr<Core> core = std::make_shared<Core>();
};

Core& core(void* object)
{
    return *static_cast<Discovery*>(object)->core;
}

bool sameText(const Value& a, const Value& b, bool ignoreCase)
{
    if (!a.isString() || !b.isString())
        return false;
    const auto &x = a.asString(), &y = b.asString();
    return x.size() == y.size()
        && std::equal(x.begin(), x.end(), y.begin(), [&](char c, char d) {
               return ignoreCase ? std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(d))
                                 : c == d;
           });
}

// The text of a field of an IEEE 1284 device ID ("MDL:NV-Demo 300;"), empty when it has none.
std::string deviceIDField(const Value& info, std::string_view field)
{
    auto id = info.get("InfoDeviceID");
    if (!id.isString())
        return {};
    std::string_view text = id.asString();
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find(';', start);
        auto piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (piece.size() > field.size() && piece.substr(0, field.size()) == field && piece[field.size()] == ':')
            return std::string(piece.substr(field.size() + 1));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return {};
}

// A registered search names a printer as the computer knows its product: the plug-in's own name for it,
// or the maker and model of its device ID ("NORVO NV-Demo 300").
bool sameName(const Value& info, const Value& wanted, const char* nameKey)
{
    if (sameText(info.get(nameKey), wanted.get(nameKey), false))
        return true;
    auto maker = deviceIDField(info, "MFG"), model = deviceIDField(info, "MDL");
    return !maker.empty() && !model.empty() && sameText(Value(maker + " " + model), wanted.get(nameKey), false);
}

// MAC addresses are the same whatever separates their bytes ("00:26:AB:03:00:01", "0026AB030001").
bool sameMAC(const Value& a, const Value& b)
{
    auto digits = [](const Value& value) {
        std::string out;
        if (value.isString())
            for (char c : value.asString())
                if (std::isxdigit(static_cast<unsigned char>(c)))
                    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    auto x = digits(a);
    return !x.empty() && x == digits(b);
}

// Whether a found device is one the registered search asks for: same name, and same MAC address or
// product ID where the request gives one.
bool isWanted(const Value& info, const Value& wanted, const char* nameKey)
{
    if (!sameName(info, wanted, nameKey))
        return false;
    if (wanted.contains("InfoMACAddress") && !sameMAC(info.get("InfoMACAddress"), wanted.get("InfoMACAddress")))
        return false;
    if (wanted.contains("InfoProductID") && !sameText(info.get("InfoProductID"), wanted.get("InfoProductID"), true))
        return false;
    return true;
}

Value resultOf(const Search& search, const std::vector<DeviceRecord>& devices)
{
    auto printers = Value::array();
    auto scanners = Value::array();
    const bool wantsScanners = search.request.contains("InfoScannerList");
    for (const auto& device : devices) {
        if (search.kind == VEK_DISCOVERY_CONNECTED) {
            bool matches = device.isUSB ? (search.mask & VEK_MASK_USB) : (search.mask & VEK_MASK_NETWORK);
            if (!matches)
                continue;
            printers.append(device.printerInfo);
            if (!device.scannerInfo.isNull())
                scanners.append(device.scannerInfo);
        } else if (search.kind == VEK_DISCOVERY_REGISTERED) {
            const char* listKey = wantsScanners ? "InfoScannerList" : "InfoPrinterList";
            const char* nameKey = wantsScanners ? "InfoScannerName" : "InfoPrinterName";
            const Value& info = wantsScanners ? device.scannerInfo : device.printerInfo;
            auto wanted = search.request.get(listKey);
            for (std::size_t index = 0; index < wanted.size(); ++index) {
                if (!info.isNull() && isWanted(info, wanted.at(index), nameKey)) {
                    (wantsScanners ? scanners : printers).append(info);
                    break;
                }
            }
        } else {
            printers.append(device.printerInfo);
        }
    }
    auto result = Value::dictionary();
    if (search.kind != VEK_DISCOVERY_REGISTERED || !wantsScanners)
        result.set("InfoPrinterList", printers);
    if (!scanners.empty() || (search.kind == VEK_DISCOVERY_REGISTERED && wantsScanners))
        result.set("InfoScannerList", scanners);
    result.freeze();
    return result;
}

bool isCurrent(const Core& discovery, std::uint64_t generation)
{
    return !discovery.stopping && discovery.generation == generation;
}

void runRound(Core& discovery, std::uint64_t generation)
{
    Search search;
    {
        std::lock_guard guard(discovery.lock);
        if (!isCurrent(discovery, generation))
            return;
        search = discovery.search;
    }
    auto result = resultOf(search, probeDevices());
    {
        std::lock_guard guard(discovery.lock);
        if (!isCurrent(discovery, generation))
            return;
        discovery.list = result;
    }
    bool found = result.get("InfoPrinterList").size() + result.get("InfoScannerList").size() > 0;
    // A connected search reports only what it found; a registered search reports every round.
    if (search.callback && (found || search.kind == VEK_DISCOVERY_REGISTERED))
        search.callback(search.context, result.object());
}

void stop(Core& discovery)
{
    {
        std::lock_guard guard(discovery.lock);
        discovery.stopping = true;
    }
    discovery.wake.notify_all();
    if (discovery.worker.joinable()) {
        // A host may end the search from inside its own result callback.
        if (discovery.worker.get_id() == std::this_thread::get_id())
            discovery.worker.detach();
        else
            discovery.worker.join();
    }
}

uint32_t release(void* object)
{
    auto* discovery = static_cast<Discovery*>(object);
    auto left = discovery->references.fetch_sub(1) - 1;
    if (left == 0) {
        stop(*discovery->core);
        delete discovery;
    }
    return left;
}

int32_t close(void* object)
{
    stop(core(object));
    return 0;
}

int32_t open(void* object, int32_t kind, void* record)
{
    if (!record)
        return -1;
    Search search;
    search.kind = kind;
    switch (kind) {
    case VEK_DISCOVERY_CONNECTED: {
        auto* connected = static_cast<VEKConnectedSearchRecord*>(record);
        search.mask = connected->mask;
        search.callback = connected->callback;
        search.context = connected->context;
        break;
    }
    case VEK_DISCOVERY_REGISTERED: {
        auto* registered = static_cast<VEKRegisteredSearchRecord*>(record);
        search.request = Value::retained(static_cast<platform::Object*>(registered->request)).deepCopy();
        if (!search.request.isDictionary())
            return -1;
        search.callback = registered->callback;
        search.context = registered->context;
        break;
    }
    case VEK_DISCOVERY_PRINTER_FINDER: {
        auto* finder = static_cast<VEKPrinterFinderRecord*>(record);
        search.callback = finder->callback;
        search.context = finder->context;
        break;
    }
    default:
        return -1;
    }
    auto shared = static_cast<Discovery*>(object)->core;
    auto& discovery = *shared;
    stop(discovery);
    {
        std::lock_guard guard(discovery.lock);
        discovery.stopping = false;
        ++discovery.generation;
        discovery.search = search;
        discovery.list = Value();
    }
    // The first round without its callback: the list is there once open returns, and results reach the
    // host only from the search thread.
    auto quiet = search;
    quiet.callback = nullptr;
    auto first = resultOf(quiet, probeDevices());
    {
        std::lock_guard guard(discovery.lock);
        discovery.list = first;
    }
    std::uint64_t generation;
    {
        std::lock_guard guard(discovery.lock);
        generation = discovery.generation;
    }
    discovery.worker = std::thread([shared, generation] {
        auto& discovery = *shared;
        for (;;) {
            runRound(discovery, generation);
            std::unique_lock guard(discovery.lock);
            if (discovery.wake.wait_for(guard, roundInterval, [&] { return !isCurrent(discovery, generation); }))
                return;
        }
    });
    return 0;
}

VEKObjectRef getList(void* object)
{
    auto& discovery = core(object);
    std::lock_guard guard(discovery.lock);
    if (discovery.list.isNull())
        return nullptr;
    return discovery.list.retainedObject();
}

const VEKDiscoveryTable discoveryTable = { nullptr, release, open, close, getList };

} // namespace

void* createDiscoveryInterface()
{
    auto* discovery = new (std::nothrow) Discovery();
    if (discovery)
        discovery->table = &discoveryTable;
    return discovery;
}

} // namespace vekplugin
