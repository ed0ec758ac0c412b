// The connection interface of the stand-in plug-in: one wire connection to one simulated printer.
#include "VEKInterfaces.h"
#include <io-plugin/VEKWireClient.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Value.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <optional>

namespace vekplugin {

namespace {

// The table pointer has to stay the first member, since callers find the functions by reading a
// table pointer at the very start of the object.
struct Connection {
    const VEKConnectionTable* table;
    std::atomic<uint32_t> references { 1 };
    bool initialized = false;
    std::optional<Endpoint> endpoint;
    VEKWireClient client;
};

Connection* self(void* object)
{
    return static_cast<Connection*>(object);
}

// The client drops its socket on any failure but Refused, so this can turn false between two calls
// without close or terminate.
bool isOpen(void* object)
{
    return self(object)->initialized && self(object)->client.isConnected();
}

// Why the connection's last request failed, as the I/O interface answers it.
int32_t lastError(void* object)
{
    // A call on a closed connection may find no recorded failure; it is then reported as
    // ConnectionLost rather than as the plain -1 that ioErrorOf keeps for None.
    const auto failure = self(object)->client.lastFailure();
    return ioErrorOf(failure == VEKWireClient::Failure::None ? VEKWireClient::Failure::ConnectionLost : failure);
}

int32_t initialize(void* object, int32_t version, VEKConnectionInitRecord* record)
{
    if (version != VEK_CONNECTION_VERSION || !record || !record->address)
        return -1;
    auto address = platform::Value::retained(static_cast<platform::Object*>(record->address));
    if (!address.isData())
        return -1;
    const auto& bytes = address.asData();
    self(object)->endpoint = parseEndpoint(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!self(object)->endpoint)
        return -1;
    self(object)->initialized = true;
    return 0;
}

int32_t terminate(void* object)
{
    self(object)->client.disconnect();
    self(object)->initialized = false;
    return 0;
}

int32_t open(void* object)
{
    auto* connection = self(object);
    if (!connection->initialized)
        return -1;
    return connection->client.connect(*connection->endpoint) ? 0 : lastError(object);
}

int32_t close(void* object)
{
    self(object)->client.disconnect();
    return 0;
}

// Copies what fits; reports the printer's whole length, as the plug-in does, so the host must clamp.
void copyReply(const std::string& reply, uint8_t* buffer, uint64_t& size)
{
    // On entry size is the room in buffer, on return the reply's length: a reply of 100 bytes with
    // room for 64 copies 64 and sets size to 100.
    auto count = std::min<uint64_t>(reply.size(), size);
    std::memcpy(buffer, reply.data(), count);
    size = reply.size();
}

// Failures come back as a plain -1 here, unlike write and status, which pass on the reason through
// lastError.
int32_t ioctl(void* object, int32_t code, void* parameter)
{
    if (!isOpen(object) || !parameter)
        return -1;
    auto* io = static_cast<VEKIoctlBuffer*>(parameter);
    auto& client = self(object)->client;
    switch (code) {
    case VEK_IOCTL_DEVICE_ID: {
        auto reply = client.request(vekwire::DeviceID);
        if (!reply || !io->buffer)
            return -1;
        copyReply(*reply, static_cast<uint8_t*>(io->buffer), io->size);
        return 0;
    }
    // The two END4 codes form one exchange: this one sends the command, the read below fetches its
    // reply by a second request. Here size counts the bytes to send, there it is the room for the
    // reply.
    case VEK_IOCTL_END4_WRITE: {
        if (!io->buffer)
            return -1;
        auto written = client.request(vekwire::End4Write,
            std::string_view(static_cast<const char*>(io->buffer), io->size));
        return written ? 0 : -1;
    }
    case VEK_IOCTL_END4_READ: {
        auto reply = client.request(vekwire::End4Read);
        if (!reply || !io->buffer)
            return -1;
        copyReply(*reply, static_cast<uint8_t*>(io->buffer), io->size);
        return 0;
    }
    case VEK_IOCTL_SNMP: {
        // Its own record: whole SNMP messages both ways.
        auto* exchange = static_cast<VEKSNMPExchangeRecord*>(parameter);
        if (!exchange->command || !exchange->reply)
            return -1;
        auto reply = client.request(vekwire::SNMP,
            std::string_view(reinterpret_cast<const char*>(exchange->command), exchange->commandSize));
        if (!reply)
            return -1;
        copyReply(*reply, exchange->reply, exchange->replySize);
        return 0;
    }
    default:
        return -1;
    }
}

// Print data goes out in frames the wire protocol allows; a refused frame ends the write with what went before.
int32_t write(void* object, const uint8_t* bytes, uint64_t* size)
{
    if (!size)
        return -1;
    // Progress is kept in the caller's own size, so each return from here on leaves the count of
    // bytes the printer has acknowledged.
    const uint64_t wanted = *size;
    *size = 0;
    if (!bytes && wanted)
        return -1;
    if (!isOpen(object))
        return lastError(object);
    while (*size < wanted) {
        // For 2,621,440 bytes the chunks are 1,048,576, 1,048,576 and 524,288; if the third fails,
        // size stays at 2,097,152.
        auto chunk = std::min<uint64_t>(wanted - *size, vekwire::maximumPayload);
        if (!self(object)->client.request(vekwire::PrintData,
                std::string_view(reinterpret_cast<const char*>(bytes + *size), chunk)))
            return lastError(object);
        *size += chunk;
    }
    return 0;
}

int32_t status(void* object, uint8_t* buffer)
{
    if (!buffer)
        return -1;
    if (!isOpen(object))
        return lastError(object);
    auto reply = self(object)->client.request(vekwire::Status);
    if (!reply)
        return lastError(object);
    // A longer reply is cut to the fixed buffer size; a shorter one leaves the rest of buffer as
    // it was, so a caller that wants zeros there clears it beforehand.
    std::memcpy(buffer, reply->data(), std::min<std::size_t>(reply->size(), VEK_STATUS_BUFFER_SIZE));
    return 0;
}

int32_t control(void* object, VEKControlRecord* record)
{
    if (!isOpen(object) || !record || !record->command || !record->reply)
        return -1;
    auto reply = self(object)->client.request(vekwire::Control,
        std::string_view(reinterpret_cast<const char*>(record->command), record->commandSize));
    if (!reply)
        return -1;
    copyReply(*reply, record->reply, record->replySize);
    return 0;
}

int32_t getInfo(void* object, VEKInfoRecord* info)
{
    if (!isOpen(object) || !info)
        return -1;
    auto reply = self(object)->client.request(vekwire::Info);
    if (!reply || reply->size() < 6)
        return -1;
    std::memset(info, 0, sizeof *info);
    // The words arrive low byte first: 0x34 0x12 becomes 0x1234. Going through unsigned char keeps
    // a byte of 0x80 or more from being sign-extended.
    for (int word = 0; word < 3; ++word)
        info->words[word] = static_cast<uint16_t>(static_cast<unsigned char>((*reply)[2 * word])
            | (static_cast<unsigned char>((*reply)[2 * word + 1]) << 8));
    return 0;
}

// Filled by position, so the order has to match VEKConnectionTable. The null slots are operations
// this connection does not offer.
const VEKConnectionTable connectionTable = {
    nullptr, releaseObject<Connection>, initialize, terminate, open, close, ioctl, write, nullptr, nullptr, nullptr, status,
    nullptr, control, getInfo,
};

} // namespace

// Null when memory runs out. The new object is not connected yet: initialize, then open, have to
// come before requests.
void* createConnectionInterface()
{
    auto* connection = new (std::nothrow) Connection();
    if (connection)
        connection->table = &connectionTable;
    return connection;
}

} // namespace vekplugin
