// The status-monitor stand-in: a monitoring context per job and, on two-way connections, an I/O instance
// whose interface watches the printer while it passes the plug-in's interface through. What reached it is
// kept as text for tests.
#include "MonitoredConnection.h"

#include <io-plugin/QELFilterInterface.h>
#include <status-monitor/StandInRecord.h>
#include <status-monitor/VigiloInterface.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kMonitoredInterface = "911AFABB-A1D4-4A1F-865F-231FFF1E1DC3";
constexpr const char* kDirectInterface = "9CF5882D-9C56-4522-B1D5-10D190BE390C";

stand_in::Record gRecord;

void Note(const std::string& line) { gRecord.note(line); }
std::string TextOf(const void* ref) { return stand_in::textOf(ref); }

// True for a size of 0, since no byte is looked at.
bool AllZero(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

struct Monitor {
    int32_t jobID = 0;
};

// The head stays first: whoever holds only the void pointer finds QueryInterface at its start, as
// QueryMonitored does with the plug-in's own instance. The plug-in pointer is borrowed, while the
// connection is owned and stays null until the monitored interface is first asked for.
struct IOInstance {
    VEKInstanceHead head;
    void* plugIn;
    std::unique_ptr<vigilo::MonitoredConnection> connection;
};

void* QueryMonitored(void* instance, const char* interfaceID)
{
    auto* io = static_cast<IOInstance*>(instance);
    // The ID must match character for character. Setting the environment variable to any value,
    // even an empty one, makes the query answer null, as if there were no monitored interface.
    if (!interfaceID || std::strcmp(interfaceID, kMonitoredInterface) != 0 || std::getenv("VIGILO_NO_INTERFACE"))
        return nullptr;
    auto* plugIn = static_cast<VEKInstanceHead*>(io->plugIn);
    auto* direct = plugIn && plugIn->QueryInterface
        ? static_cast<VEKIOInterface*>(plugIn->QueryInterface(plugIn, kDirectInterface)) : nullptr;
    if (!direct)
        return nullptr;
    // One connection serves the whole life of the instance, so a repeated query returns the same
    // interface with the callbacks and cancel state it already holds.
    if (!io->connection)
        io->connection = std::make_unique<vigilo::MonitoredConnection>(direct);
    return io->connection->interface();
}

} // namespace

#define VIGILO_EXPORT extern "C" __attribute__((visibility("default")))

VIGILO_EXPORT long VigiloInitialize(SVigiloInitialize* record, void** instance)
{
    if (!record || !instance)
        return -50;
    // The process ID is noted only as set or unset, because its number differs from run to run and
    // tests compare this text.
    Note("initialize utility=" + std::to_string(record->utilityType) + " model=" + TextOf(record->modelName)
        + " queue=" + TextOf(record->queueName) + " pid=" + (record->processID > 0 ? "set" : "unset")
        + " job=" + std::to_string(record->jobID) + " attribute=" + std::to_string(record->jobAttribute)
        + " reserved=" + (AllZero(record->reserved, sizeof record->reserved) ? "zero" : "set"));
    auto* monitor = new Monitor;
    monitor->jobID = record->jobID;
    *instance = monitor;
    return 0;
}

VIGILO_EXPORT long VigiloTerminal(void* instance)
{
    Note("terminal");
    delete static_cast<Monitor*>(instance);
    return 0;
}

// On -50 nothing is noted and the caller's pointer is left unwritten. On success the caller owns
// the new instance until VigiloIORelease.
VIGILO_EXPORT long VigiloIOSetup(void* instance, SVigiloIOSetup* setup, void* plugInInstance, void** ioInstance)
{
    if (!instance || !setup || !ioInstance)
        return -50;
    Note(std::string("io-setup record=") + (AllZero(setup, sizeof *setup) ? "zero" : "set"));
    *ioInstance = new IOInstance{{QueryMonitored}, plugInInstance, nullptr};
    return 0;
}

// Deleting the instance also destroys its connection, so an interface obtained through
// QueryMonitored must not be used afterwards. The plug-in's instance is left alone.
VIGILO_EXPORT long VigiloIORelease(void*, void* ioInstance)
{
    Note("io-release");
    delete static_cast<IOInstance*>(ioInstance);
    return 0;
}

VIGILO_EXPORT long VigiloGetICInfo(void*, void*) { return -50; }
VIGILO_EXPORT long VigiloLaunchKQD(void*) { return 0; }
VIGILO_EXPORT long VigiloQuitKQD(void*) { return 0; }
VIGILO_EXPORT long VigiloLaunchZarnum(void*) { return 0; }

// For tests: what reached the monitor so far, one line per call; `clear` empties the record.
VIGILO_EXPORT const char* VigiloStandInLog(int clear)
{
    return gRecord.take(clear != 0);
}
