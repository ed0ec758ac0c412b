// The stand-in USB I/O plug-in: its factory, the instance's first interface and the function table.
// Devices come from the bus fixture ($DEVARUD_BUS, JSON); each reaches a simulated printer's "usb"
// port through the stand-ins' wire protocol.
#include <usb-plugin/DEVARUdInterface.h>

#include <io-plugin/VEKWireClient.h>

#include <platform/core/Bundle.h>
#include <platform/core/Json.h>
#include <platform/core/UUID.h>
#include <platform/core/Value.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// What the bus fixture says of one device.
struct Device {
    std::string name;
    // Handed out for printers only, as InfoTargetName; listOf leaves it out of scanner entries.
    std::string target;
    std::string deviceID;
    std::string productID;
    // The endpoint text of the simulated printer, parsed only when wireTo first needs a
    // connection.
    std::string printer;
    bool scanner = false;
    // How many opens answer busy before one succeeds: with 2 the opens give 1, 1, 0.
    int busyOpens = 0;
    // How many channel reads fail before the first is served.
    int failedReads = 0;
};

// The address object handed out in the lists and given back to the opens.
class DeviceAddress final : public platform::Object {
public:
    explicit DeviceAddress(std::size_t index) : index(index) {}
    // A position in Instance::devices, counted over printers and scanners together.
    std::size_t index;
};

// One conversation on the control service: outgoing gathers writes until one carries the control
// flag, reply holds the answer, and offset marks how much of it has been read.
struct Channel {
    std::string outgoing;
    std::string reply;
    std::size_t offset = 0;
};

// Everything behind one function-table pointer. The table's entries lock the mutex for their whole
// run, apart from release, which relies on the atomic count. The channel and the link have
// separate open states but share the wire and the busy counters.
struct Instance {
    // Must stay the first member, because callers reach the table by reading the first word of the
    // interface pointer.
    const _VEKCBTInterface110* table;
    std::atomic<uint32_t> references{1};
    std::mutex mutex;
    bool ready = false;
    std::vector<Device> devices;
    // Runs beside devices by index and is counted down by openDevice and openLink alike;
    // failedReadsLeft is the same for readChannel.
    std::vector<int> busyLeft;
    std::vector<int> failedReadsLeft;
    // An index into devices, with -1 for none; linkDevice and wireDevice use the same rule.
    long openDevice = -1;
    long linkDevice = -1;
    std::unique_ptr<Channel> channel;
    vekplugin::VEKWireClient wire;
    // The device the wire is connected to, so that wireTo can tell whether it may be used again.
    long wireDevice = -1;
    // Bytes the printer has already sent for the link that did not fit the caller's last buffer.
    std::string linkPending;
};

// The interface pointer is the instance: its first word points at the table.
Instance* of(void* self) { return static_cast<Instance*>(self); }

// Fills the device list and sets the counters back to the fixture's numbers. No variable means an
// empty bus, which is a success; a file that cannot be read is a failure.
bool readFixture(Instance& instance)
{
    instance.devices.clear();
    const char* path = std::getenv("DEVARUD_BUS");
    if (!path || !*path)
        return true;
    auto fixture = platform::Json::readFile(path);
    if (!fixture)
        return false;
    auto add = [&](const platform::Value& list, bool scanner) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            platform::Value entry = list.at(i);
            Device device;
            device.name = entry.get("name").toString();
            device.target = entry.get("target").toString();
            device.deviceID = entry.get("deviceID").toString();
            device.productID = entry.get("productID").toString();
            device.printer = entry.get("printer").toString();
            device.busyOpens = static_cast<int>(entry.get("busyOpens").toInteger(0));
            device.failedReads = static_cast<int>(entry.get("failedReads").toInteger(0));
            device.scanner = scanner;
            instance.devices.push_back(device);
        }
    };
    // Printers go in first, so with two printers the first scanner has index 2. The flag set here
    // is what listOf sorts them apart by.
    add(fixture.value().get("printers"), false);
    add(fixture.value().get("scanners"), true);
    instance.busyLeft.clear();
    instance.failedReadsLeft.clear();
    for (const Device& device : instance.devices) {
        instance.busyLeft.push_back(device.busyOpens);
        instance.failedReadsLeft.push_back(device.failedReads);
    }
    return true;
}

// Turns an address given back by the caller into an index, or -1 when it is no address object or
// lies beyond the present list.
long indexOf(Instance& instance, void* device)
{
    // A void pointer carries no type, so it is first taken as the base class all records share;
    // only then can the dynamic cast turn down other kinds of object.
    auto* address = dynamic_cast<DeviceAddress*>(static_cast<platform::Object*>(device));
    if (!address || address->index >= instance.devices.size())
        return -1;
    return static_cast<long>(address->index);
}

// The wire to the printer of `index`, connected on first use.
vekplugin::VEKWireClient* wireTo(Instance& instance, long index)
{
    // One wire serves all devices, so asking for another device drops the connection to the last
    // one. The caller must hold the lock and pass a valid index.
    if (instance.wireDevice != index || !instance.wire.isConnected()) {
        instance.wire.disconnect();
        // Cleared before the attempt, so a failed connection does not leave the old device on
        // record.
        instance.wireDevice = -1;
        auto endpoint = vekplugin::parseEndpoint(instance.devices[static_cast<std::size_t>(index)].printer);
        if (!endpoint || !instance.wire.connect(*endpoint))
            return nullptr;
        instance.wireDevice = index;
    }
    return &instance.wire;
}

// Builds the list record for one kind of device. A null selection takes all scanners; otherwise a
// scanner is listed only if its name is among the selection's entries. Printers ignore the
// selection.
platform::Value listOf(Instance& instance, bool scanners, const platform::Value& selection)
{
    platform::Value list = platform::Value::array();
    for (std::size_t i = 0; i < instance.devices.size(); ++i) {
        const Device& device = instance.devices[i];
        if (device.scanner != scanners)
            continue;
        platform::Value entry = platform::Value::dictionary();
        if (scanners) {
            // The plug-in does the scanner selection.
            bool chosen = selection.isNull();
            platform::Value wanted = selection.get("InfoScannerList");
            for (std::size_t k = 0; k < wanted.size(); ++k)
                chosen = chosen || wanted.at(k).get("InfoScannerName").toString() == device.name;
            if (!chosen)
                continue;
            entry.set("InfoScannerName", platform::Value::string(device.name));
            entry.set("InfoProductID", platform::Value::string(device.productID));
        } else {
            entry.set("InfoPrinterName", platform::Value::string(device.name));
            entry.set("InfoTargetName", platform::Value::string(device.target));
            entry.set("InfoDeviceID", platform::Value::string(device.deviceID));
        }
        // The address carries i, the place among all devices, and not the place in this shorter
        // list. The new object's first reference is adopted here, so it needs no release of its
        // own.
        entry.set("InfoAddress", platform::Value::opaque(platform::Ref<platform::Object>::adopt(new DeviceAddress(i))));
        list.append(entry);
    }
    platform::Value record = platform::Value::dictionary();
    record.set(scanners ? "InfoScannerList" : "InfoPrinterList", list);
    return record;
}

// The record handed to the caller, who owns the reference; frozen, so any thread may read it.
void* frozen(platform::Value record)
{
    // Frozen before the pointer leaves, since no lock of this plug-in covers the caller's reads.
    record.freeze();
    return record.retainedObject();
}

void releaseInterface(void* self);
// Makes the instance ready by reading the bus; until it succeeds, the lists and both opens answer
// -1. Calling it again starts the busy and failure counters over.
int32_t initialize(void* self)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    instance.ready = readFixture(instance);
    return instance.ready ? 0 : -1;
}

// Disconnects the wire and refuses new opens and control calls until initialize runs again. The
// instance itself lives on until its last release.
void terminate(void* self)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    instance.wire.disconnect();
    instance.ready = false;
}

// Answers the list and size queries. The type of block depends on the code, so a caller that pairs
// them wrongly has its memory read as the wrong struct.
int32_t control(void* self, uint32_t code, void* block)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    if (!instance.ready || !block)
        return -1;
    switch (code) {
    // Both printer codes give the same record.
    case DEVARUD_CONTROL_PRINTER_LIST:
    case DEVARUD_CONTROL_PRINTER_LIST_V2:
        *static_cast<void**>(block) = frozen(listOf(instance, false, platform::Value()));
        return 0;
    case DEVARUD_CONTROL_SCANNER_LIST: {
        auto* scanners = static_cast<DEVARUdScannerListBlock*>(block);
        platform::Value selection =
            scanners->selection ? platform::Value::retained(static_cast<platform::Object*>(scanners->selection))
                                : platform::Value();
        scanners->list = frozen(listOf(instance, true, selection));
        return 0;
    }
    case DEVARUD_CONTROL_PACKET_SIZE: {
        auto* sizes = static_cast<DEVARUdPacketSizeBlock*>(block);
        // Only asks for a channel that is not null; it is not compared with the open one.
        if (!sizes->channel)
            return -1;
        // These sizes are only told to the caller: writeChannel is limited by the wire's largest
        // payload and readChannel by the caller's buffer.
        sizes->writeSize = 4096;
        sizes->readSize = 4096;
        return 0;
    }
    default: return -1;
    }
}

// Opens a device for channel use: 0 when open, 1 when busy, -1 for an unknown address or while
// another device is open.
int32_t openDevice(void* self, void* device, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    long index = instance.ready ? indexOf(instance, device) : -1;
    if (index < 0 || instance.openDevice >= 0)
        return -1;
    // Checked after the address and the open state, so a refused call does not use up a busy
    // answer.
    if (instance.busyLeft[static_cast<std::size_t>(index)] > 0) {
        --instance.busyLeft[static_cast<std::size_t>(index)];
        return 1;
    }
    instance.openDevice = index;
    return 0;
}

// Drops the channel along with the device, so a channel pointer the caller still holds no longer
// matches. The wire stays connected for the next open.
void closeDevice(void* self)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    instance.channel.reset();
    instance.openDevice = -1;
}

int32_t openChannel(void* self, void** channel, const char* service, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    // The caller's slot must hold null on entry, a device must be open, and there is one channel
    // at a time, for the control service alone.
    if (!channel || *channel || instance.openDevice < 0 || instance.channel || !service ||
        std::strcmp(service, DEVARUD_CONTROL_SERVICE) != 0)
        return -1;
    // The instance keeps ownership; the caller gets the bare address as a handle and must not free
    // it.
    instance.channel = std::make_unique<Channel>();
    *channel = instance.channel.get();
    return 0;
}

int32_t closeChannel(void* self, void* channel)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    // The handle is compared as an address and not followed, so an old or foreign one is refused
    // without being read. The read and write entries do the same.
    if (!channel || channel != instance.channel.get())
        return -1;
    instance.channel.reset();
    return 0;
}

// Collects bytes and sends them as a single request once control is set: 10 bytes without it and 5
// with it make one request of 15. The answer is fetched here and kept for readChannel.
int32_t writeChannel(void* self, void* channel, const void* data, uint32_t* size, int32_t control, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    if (!channel || channel != instance.channel.get() || !size || (!data && *size))
        return -1;
    Channel& open = *instance.channel;
    // The limit holds for all bytes gathered so far, and a write that would pass it is refused
    // without losing those.
    if (open.outgoing.size() + *size > vekwire::maximumPayload)
        return -1;
    open.outgoing.append(static_cast<const char*>(data), *size);
    if (control) {
        vekplugin::VEKWireClient* wire = wireTo(instance, instance.openDevice);
        auto reply = wire ? wire->request(vekwire::USBChannel, open.outgoing) : std::nullopt;
        // Emptied whether or not the request succeeded, so the next message does not start with
        // bytes of a failed one.
        open.outgoing.clear();
        if (!reply)
            return -1;
        // Replaces an answer that was not read to its end.
        open.reply = *reply;
        open.offset = 0;
    }
    return 0;
}

// Hands out the stored reply in pieces. A reply of 10 bytes read with a buffer of 4 gives 4, 4 and
// 2, and control becomes 1 only with the last piece.
int32_t readChannel(void* self, void* channel, void* buffer, uint32_t* size, uint8_t* control, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    if (!channel || channel != instance.channel.get() || !size || !control || (!buffer && *size))
        return -1;
    *control = 0;
    // A matching channel means a device is open, because closeDevice drops both together, so the
    // index cannot be -1 here.
    int& failures = instance.failedReadsLeft[static_cast<std::size_t>(instance.openDevice)];
    if (failures > 0) {
        // Fails before the reply is touched, so a repeated read still finds all of it.
        --failures;
        *size = 0;
        return -1;
    }
    Channel& open = *instance.channel;
    // Nothing was asked: a real device would time out.
    if (open.offset >= open.reply.size()) {
        *size = 0;
        return -1;
    }
    // On entry size is the room in the buffer, on return the number of bytes copied.
    std::size_t count = std::min<std::size_t>(*size, open.reply.size() - open.offset);
    std::memcpy(buffer, open.reply.data() + open.offset, count);
    open.offset += count;
    *size = static_cast<uint32_t>(count);
    if (open.offset >= open.reply.size()) {
        *control = 1;
        // Once the reply is used up, further reads fail until a new request has been answered.
        open.reply.clear();
        open.offset = 0;
    }
    return 0;
}

// Opens a device for the link entries. It does not look at openDevice, so the link and the channel
// may be open together, but it draws on the same busy counter.
int32_t openLink(void* self, void* device, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    long index = instance.ready ? indexOf(instance, device) : -1;
    if (index < 0 || instance.linkDevice >= 0)
        return -1;
    if (instance.busyLeft[static_cast<std::size_t>(index)] > 0) {
        --instance.busyLeft[static_cast<std::size_t>(index)];
        return 1;
    }
    instance.linkDevice = index;
    instance.linkPending.clear();
    return 0;
}

void closeLink(void* self)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    instance.linkDevice = -1;
    instance.linkPending.clear();
}

// Sends each call as its own request, without gathering as the channel does. The time-out argument
// is not used.
int32_t writeLink(void* self, const void* data, int32_t size, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    // The test for a negative size has to come before the cast, which would turn it into a huge
    // number.
    if (instance.linkDevice < 0 || size < 0 || (!data && size) || static_cast<uint32_t>(size) > vekwire::maximumPayload)
        return -1;
    vekplugin::VEKWireClient* wire = wireTo(instance, instance.linkDevice);
    auto done = wire ? wire->request(vekwire::USBLinkWrite, std::string(static_cast<const char*>(data), size))
                     : std::nullopt;
    return done ? 0 : -1;
}

int32_t readLink(void* self, void* buffer, uint32_t* size, int32_t)
{
    Instance& instance = *of(self);
    std::lock_guard<std::mutex> lock(instance.mutex);
    if (instance.linkDevice < 0 || !size || (!buffer && *size))
        return -1;
    // The printer is asked only when nothing is left over: if it sends 100 bytes and the buffer
    // takes 64, the next call returns the other 36 without a request.
    if (instance.linkPending.empty()) {
        vekplugin::VEKWireClient* wire = wireTo(instance, instance.linkDevice);
        auto bytes = wire ? wire->request(vekwire::USBLinkRead) : std::nullopt;
        if (!bytes)
            return -1;
        instance.linkPending = *bytes;
    }
    // Nothing there within the time-out.
    if (instance.linkPending.empty()) {
        *size = 0;
        return -1;
    }
    std::size_t count = std::min<std::size_t>(*size, instance.linkPending.size());
    std::memcpy(buffer, instance.linkPending.data(), count);
    instance.linkPending.erase(0, count);
    *size = static_cast<uint32_t>(count);
    return 0;
}

// fetch_sub returns the count before the step, so one is taken off again; just one caller can see
// 0 and delete. The pointer must not be used after that.
uint32_t release(void* self)
{
    uint32_t left = of(self)->references.fetch_sub(1) - 1;
    if (left == 0)
        delete of(self);
    return left;
}

// The table's entry returns nothing, so this drops the count that release gives back.
void releaseInterface(void* self) { release(self); }

// Filled by position, so the order must follow the struct's fields, starting with the reserved
// slot.
const _VEKCBTInterface110 kTable = {
    nullptr,      releaseInterface, initialize,  terminate,    control,   openDevice, closeDevice, openChannel,
    closeChannel, writeChannel,     readChannel, openLink,     closeLink, writeLink,  readLink,
};

// Compares the 16 raw bytes of an ID with its text form; a null pointer or a text that does not
// parse is simply not the same.
bool same(const unsigned char* bytes, const char* text)
{
    auto wanted = platform::UUID::parse(text);
    return bytes && wanted && std::memcmp(wanted->bytes().data(), bytes, 16) == 0;
}

// The object the factory gives out. Like Instance it starts with its table pointer, and it has a
// count of its own.
struct Unknown {
    const DEVARUdIUnknownTable* table;
    std::atomic<uint32_t> references{1};
};

uint32_t unknownAddRef(void* self) { return static_cast<Unknown*>(self)->references.fetch_add(1) + 1; }

uint32_t unknownRelease(void* self)
{
    auto* unknown = static_cast<Unknown*>(self);
    uint32_t left = unknown->references.fetch_sub(1) - 1;
    if (left == 0)
        delete unknown;
    return left;
}

// Makes a new Instance on every call, with a count of 1 that belongs to the caller. It keeps no
// tie to the object it was asked through, so either may be released first. The output is null
// after any failure.
int32_t queryInterface(void*, const unsigned char* interfaceID, void** interfaceOut)
{
    if (!interfaceOut)
        return -1;
    *interfaceOut = nullptr;
    if (!same(interfaceID, DEVARUD_INTERFACE_ID))
        return -1;
    auto* instance = new (std::nothrow) Instance();
    if (!instance)
        return -1;
    // Set before the pointer is handed out, since every call by the caller goes through it.
    instance->table = &kTable;
    *interfaceOut = instance;
    return 0;
}

const DEVARUdIUnknownTable kUnknownTable = {nullptr, queryInterface, unknownAddRef, unknownRelease};

} // namespace

// Named in the plug-in's Info.plist under CFPlugInFactories.
extern "C" __attribute__((visibility("default"))) void* DEVARUdPlugInFactory(void*, const SuiteUUIDBytes* typeID)
{
    // Other plug-in types get null, which is also the answer when memory runs out.
    if (!typeID || !same(typeID->bytes, DEVARUD_PLUGIN_TYPE_ID))
        return nullptr;
    // The count starts at 1 for the caller, who gives it back through the table's Release.
    auto* unknown = new (std::nothrow) Unknown();
    if (unknown)
        unknown->table = &kUnknownTable;
    return unknown;
}
