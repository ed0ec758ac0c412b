#include "BusConnection.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace platform {
namespace {

constexpr int messagesPerPass = 64;

// Opens the bus at `address` the way sdbus-c++ does and closes it again: sdbus-c++ leaks the bus object
// of an address it cannot reach, so it is asked only for one that was just reached.
int probeAddress(const std::string& address)
{
    sd_bus* bus = nullptr;
    int result = sd_bus_new(&bus);
    if (result >= 0)
        result = sd_bus_set_address(bus, address.c_str());
    if (result >= 0)
        result = sd_bus_set_bus_client(bus, true);
    if (result >= 0)
        result = sd_bus_start(bus);
    sd_bus_close_unref(bus);
    return result;
}

} // namespace

Expected<std::unique_ptr<sdbus::IConnection>> connectToBus(const std::string& bus)
{
    try {
        if (bus.empty() || bus == "system")
            return sdbus::createSystemBusConnection();
        if (bus == "session")
            return sdbus::createSessionBusConnection();
        if (int result = probeAddress(bus); result < 0)
            return Error("platform.bus", 1, "cannot connect to the bus \"" + bus + "\": " + std::strerror(-result));
        return sdbus::createSessionBusConnectionWithAddress(bus);
    } catch (const sdbus::Error& error) {
        return Error("platform.bus", 1, "cannot connect to the bus \"" + bus + "\": " + error.getMessage());
    }
}

bool drainConnection(sdbus::IConnection& connection, const std::shared_ptr<RunLoop>& loop, std::function<void()> again)
{
    try {
        for (int i = 0; i < messagesPerPass; ++i) {
            if (!connection.processPendingRequest())
                return true;
        }
    } catch (const sdbus::Error&) {
        return false;
    }
    if (loop)
        loop->post(std::move(again));
    return true;
}

} // namespace platform
