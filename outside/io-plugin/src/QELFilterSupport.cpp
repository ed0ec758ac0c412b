// The entry points the CUPS filter binds in the queue-support framework: the queue's address, the
// connection's address type, and a plug-in instance whose direct I/O interface drives the stand-in
// plug-in's connection to the simulated printer. The plug-in is the system copy next to the framework
// ("/Library/Printers/NORVO/QELSupport/VEKP.plugin" under the system root), else the one found by its
// identifier.
#include <io-plugin/VEKWireClient.h>

#include <io-plugin/QELFilterInterface.h>
#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Bundle.h>
#include <platform/core/Json.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/UUID.h>
#include <platform/core/Value.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#define QEL_EXPORT extern "C" __attribute__((visibility("default")))

QEL_EXPORT VEKObjectRef QELSupportCreateQELAddressFromQName(const char* queueName);

namespace {

constexpr const char* kPlugInPath = "/Library/Printers/NORVO/QELSupport/VEKP.plugin";
constexpr const char* kPlugInIdentifier = "com.norvo.print.VEKP";

// The stand-in plug-in's connection, as the filter's direct interface sees it.
struct FilterInstance {
    VEKInstanceHead head;
    VEKIOInterface io;
    void* plugIn = nullptr;     // the plug-in instance (base interface)
    void* connection = nullptr; // its connection interface, made on the first lookup
    VEKXErrorCallBack errorCallback = nullptr;
    void* errorContext = nullptr;
    bool cancelled = false;
};

FilterInstance* Of(VEKIOInterface* self)
{
    return reinterpret_cast<FilterInstance*>(reinterpret_cast<char*>(self) - offsetof(FilterInstance, io));
}

const VEKConnectionTable* TableOf(void* object) { return *static_cast<const VEKConnectionTable* const*>(object); }

void* CreatePlugInInstance()
{
    platform::Ref<platform::Bundle> bundle;
    auto path = platform::SystemRoot::tryResolve(kPlugInPath);
    std::error_code error;
    if (path && std::filesystem::is_directory(*path, error))
        bundle = platform::Bundle::withPath(*path);
    if (!bundle)
        bundle = platform::Bundle::withIdentifier(kPlugInIdentifier);
    auto type = platform::UUID::parse(VEK_PLUGIN_TYPE_ID);
    if (!bundle || !type)
        return nullptr;
    for (const auto& factory : bundle->plugInFactories(*type)) {
        auto instance = bundle->createPlugInInstance(factory, *type);
        if (instance && instance.value())
            return instance.value();
    }
    return nullptr;
}

void* QueryConnection(void* plugIn)
{
    auto identifier = platform::UUID::parse(VEK_CONNECTION_INTERFACE_ID);
    if (!plugIn || !identifier)
        return nullptr;
    VEKInterfaceID iid;
    std::memcpy(iid.bytes, identifier->bytes().data(), sizeof iid.bytes);
    void* connection = nullptr;
    auto* table = *static_cast<const VEKBaseTable* const*>(plugIn);
    return table->queryInterface(plugIn, iid, &connection) == 0 ? connection : nullptr;
}

int32_t Release(VEKIOInterface* self)
{
    auto* instance = Of(self);
    if (instance->connection)
        TableOf(instance->connection)->release(instance->connection);
    instance->connection = nullptr;
    return 0;
}

// The direct record, or the monitored one that the status monitor passes on (its callbacks are the
// monitor's business).
int32_t SetUp(VEKIOInterface* self, long kind, void* record)
{
    auto* instance = Of(self);
    if ((kind != kVEKSetupDirect && kind != kVEKSetupMonitored) || !record || !instance->connection)
        return -50;
    const void* address = nullptr;
    if (kind == kVEKSetupDirect) {
        auto* setup = static_cast<SVEKDirectSetup*>(record);
        instance->errorCallback = setup->errorCallback;
        instance->errorContext = setup->errorContext;
        address = setup->address;
    } else {
        address = static_cast<SVEKMonitoredSetup*>(record)->address;
    }
    VEKConnectionInitRecord init{const_cast<void*>(address), 0, 0, nullptr, nullptr, nullptr};
    return TableOf(instance->connection)->initialize(instance->connection, VEK_CONNECTION_VERSION, &init) == 0 ? 0 : -1;
}

int32_t UndoSetUp(VEKIOInterface* self)
{
    auto* instance = Of(self);
    return instance->connection ? TableOf(instance->connection)->terminate(instance->connection) : -50;
}

int32_t Open(VEKIOInterface* self)
{
    auto* instance = Of(self);
    return instance->connection ? TableOf(instance->connection)->open(instance->connection) : -1;
}

int32_t Close(VEKIOInterface* self)
{
    auto* instance = Of(self);
    return instance->connection ? TableOf(instance->connection)->close(instance->connection) : -50;
}

// The options the filter sets (two-way, prepare, cancel command, model name, deep sleep) change nothing
// on a simulated network connection.
int32_t ControlRequest(VEKIOInterface*, long, void*) { return 0; }

int32_t Cancel(VEKIOInterface* self)
{
    Of(self)->cancelled = true;
    return 0;
}

// A failed write is reported, with its reason, through the filter's error callback before it fails.
int32_t Write(VEKIOInterface* self, const char* bytes, long* length)
{
    auto* instance = Of(self);
    if (!length || *length < 0 || !instance->connection)
        return -50;
    if (instance->cancelled) {
        *length = 0;
        return -1;
    }
    uint64_t size = uint64_t(*length);
    int32_t result = TableOf(instance->connection)->write(instance->connection, reinterpret_cast<const uint8_t*>(bytes), &size);
    *length = long(size);
    if (result != 0 && instance->errorCallback)
        instance->errorCallback(instance->errorContext, result, nullptr);
    return result;
}

int32_t Flush(VEKIOInterface*, uint8_t) { return 0; }
int32_t Tab(VEKIOInterface*) { return 0; }

int32_t Status(VEKIOInterface* self, char* buffer)
{
    auto* instance = Of(self);
    if (!buffer || !instance->connection)
        return -50;
    std::memset(buffer, 0, VEK_STATUS_BUFFER_SIZE);
    return TableOf(instance->connection)->status(instance->connection, reinterpret_cast<uint8_t*>(buffer));
}

int32_t ControlElement(VEKIOInterface*, void*) { return 0; }
int32_t GetInfo(VEKIOInterface*, void*) { return 0; }
// Printer control, on the two-way road: the pre-print check (1) and the wake-up (3) pass; a simulated
// printer has no BRS data (2).
int32_t PrinterControl(VEKIOInterface*, unsigned long code, void*)
{
    switch (code) {
    case 1:
    case 3: return 0;
    case 2: return -1;
    default: return -50;
    }
}

const VEKIOFunctions kFunctions = {nullptr, Release, SetUp, UndoSetUp, Open, Close, ControlRequest, Cancel, Write,
    Flush, Tab, Status, nullptr, ControlElement, GetInfo, nullptr, PrinterControl};

void* QueryInterface(void* object, const char* identifier)
{
    auto* instance = static_cast<FilterInstance*>(object);
    if (!instance || !identifier || std::strcmp(identifier, VEK_CONNECTION_INTERFACE_ID) != 0)
        return nullptr;
    if (!instance->connection)
        instance->connection = QueryConnection(instance->plugIn);
    return instance->connection ? &instance->io : nullptr;
}

VEKObjectRef AddressOfURI(const char* deviceURI)
{
    if (!deviceURI || std::strncmp(deviceURI, "vekp://", 7) != 0)
        return nullptr;
    auto endpoint = vekplugin::parseEndpoint(deviceURI);
    if (!endpoint)
        return nullptr;
    std::string text = "vekp://" + endpoint->host + ":" + std::to_string(endpoint->port);
    return platform::Value(std::vector<std::uint8_t>(text.begin(), text.end())).retainedObject();
}

} // namespace

QEL_EXPORT VEKObjectRef QELSupportCreateQELAddressFromQNameV2(const char* queueName)
{
    return QELSupportCreateQELAddressFromQName(queueName);
}
QEL_EXPORT VEKObjectRef QELSupportCreateQELAddressFromDeviceURI(const char* deviceURI) { return AddressOfURI(deviceURI); }
QEL_EXPORT VEKObjectRef QELSupportCreateQELAddressFromDeviceURIv2(const char* deviceURI) { return AddressOfURI(deviceURI); }
// Neither the queue information nor the preference database is kept by the stand-in.
QEL_EXPORT const void* QELSupportCreateQELInfoFromQName(const char*) { return nullptr; }
QEL_EXPORT const void* QELSupportUTPreferenceDataBase(void) { return nullptr; }

QEL_EXPORT void* QELSupportVEKPluginInstanceSetup(const char* queueName, void*, void*)
{
    if (!queueName || !*queueName)
        return nullptr;
    void* plugIn = CreatePlugInInstance();
    if (!plugIn)
        return nullptr;
    auto* instance = new (std::nothrow) FilterInstance{};
    if (!instance) {
        (*static_cast<const VEKBaseTable* const*>(plugIn))->release(plugIn);
        return nullptr;
    }
    instance->head.QueryInterface = QueryInterface;
    instance->io.functions = &kFunctions;
    instance->plugIn = plugIn;
    return instance;
}

QEL_EXPORT void QELSupportVEKPluginInstanceRelease(void* object)
{
    auto* instance = static_cast<FilterInstance*>(object);
    if (!instance)
        return;
    Release(&instance->io);
    if (instance->plugIn)
        (*static_cast<const VEKBaseTable* const*>(instance->plugIn))->release(instance->plugIn);
    delete instance;
}

namespace {

// The printer's own description, asked of it; nullopt when it cannot be asked or does not answer.
std::optional<platform::Value> DescriptionOf(const void* address)
{
    platform::Value data = platform::Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(address)));
    if (!data.isData())
        return std::nullopt;
    const auto& bytes = data.asData();
    auto endpoint = vekplugin::parseEndpoint(std::string(bytes.begin(), bytes.end()));
    vekplugin::VEKWireClient client;
    if (!endpoint || !client.connect(*endpoint))
        return std::nullopt;
    auto description = client.request(vekwire::Describe);
    if (!description)
        return std::nullopt;
    auto value = platform::Json::parse(*description);
    return value ? std::optional(value.value()) : std::optional(platform::Value());
}

} // namespace

// Selector 10: a simulated printer is reached over a network connection, two-way when its description
// says so. A printer that cannot be asked has no answer yet, which the filter asks again for.
QEL_EXPORT long QELSupportExtension(long selector, void* record)
{
    if (selector != kQELExtensionAddressType || !record)
        return -50;
    auto* query = static_cast<SQELAddressTypeQuery*>(record);
    if (!query->address)
        return -1;
    auto description = DescriptionOf(query->address);
    if (!description)
        return kVEKIOErrorNoAnswer;
    query->addressType = description->get("twoWay").toBoolean() ? kQELAddressTypeTwoWay : kQELAddressTypeUniDirectional;
    return 0;
}
