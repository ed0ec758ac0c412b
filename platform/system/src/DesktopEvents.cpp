// Volume and power events: announcements on the distributed notification centre, udisks2 and logind
// signals on the desktop bus.
#include <platform/system/DesktopEvents.h>

#include "BusConnection.h"

#include <platform/core/RunLoop.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace platform {
namespace {

constexpr const char* udisksName = "org.freedesktop.UDisks2";
constexpr const char* logindName = "org.freedesktop.login1";

Error eventsError(DesktopEvents::ErrorCode code, std::string message)
{
    return Error(std::string(DesktopEvents::errorDomain), code, std::move(message));
}

std::string desktopBus()
{
    const char* setting = std::getenv(DesktopEvents::desktopBusVariable);
    return setting && *setting ? setting : "system";
}

// A connection to the desktop bus drained on one loop, with its matches.
struct BusWatch {
    std::unique_ptr<sdbus::IConnection> connection;
    std::vector<sdbus::Slot> matches;
    NotifierHandle notifier;
    std::weak_ptr<RunLoop> loop;

    ~BusWatch()
    {
        notifier.cancel();
        // Matches go before the connection they belong to.
        matches.clear();
    }

    static void drain(const std::weak_ptr<BusWatch>& weak)
    {
        auto self = weak.lock();
        if (!self)
            return;
        if (!drainConnection(*self->connection, self->loop.lock(), [weak] { drain(weak); }))
            self->notifier.cancel();
    }

    void start(RunLoop& on, const std::shared_ptr<BusWatch>& self)
    {
        loop = on.shared();
        std::weak_ptr<BusWatch> weak = self;
        notifier = on.addNotifier(connection->getEventLoopPollData().fd, RunLoop::Readable, [weak](RunLoop::Events) { drain(weak); });
        on.post([weak] { drain(weak); });
    }

    bool hasOwner(const std::string& name)
    {
        try {
            auto driver = sdbus::createProxy(*connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
            bool owned = false;
            driver->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(name).storeResultsTo(owned);
            return owned;
        } catch (const sdbus::Error&) {
            return false;
        }
    }
};

Expected<std::shared_ptr<BusWatch>> openWatch()
{
    auto connection = connectToBus(desktopBus());
    if (!connection)
        return eventsError(DesktopEvents::BusUnavailable, connection.error().message());
    auto watch = std::make_shared<BusWatch>();
    watch->connection = std::move(connection.value());
    return watch;
}

class Watching final : public DesktopEvents {
public:
    std::shared_ptr<BusWatch> bus;
    ObserverToken announcement;

    ~Watching() override
    {
        if (announcement)
            DistributedNotificationCenter::defaultCenter().removeObserver(announcement);
    }
};

} // namespace

Expected<std::unique_ptr<DesktopEvents>> DesktopEvents::watchVolumes(RunLoop& loop, VolumeHandler handler)
{
    auto watching = std::make_unique<Watching>();
    auto announced = DistributedNotificationCenter::defaultCenter().addObserver(volumeDidMountAnnouncement, loop,
        [handler](const Notification& notification) {
            auto path = notification.userInfo.get(devicePathKey);
            if (path.isString() && !path.asString().empty())
                handler(path.asString());
        });
    if (!announced)
        return eventsError(BusUnavailable, "volume announcements cannot be heard: " + announced.error().message());
    watching->announcement = announced.value();

    // udisks2 is optional: without it only announced volumes are heard.
    auto bus = openWatch();
    if (!bus || !(*bus)->hasOwner(udisksName))
        return std::unique_ptr<DesktopEvents>(std::move(watching));
    try {
        std::string rule = std::string("type='signal',sender='") + udisksName
            + "',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.freedesktop.UDisks2.Filesystem'";
        (*bus)->matches.push_back((*bus)->connection->addMatch(rule, [handler](sdbus::Message& message) {
            try {
                std::string interface;
                std::map<std::string, sdbus::Variant> changed;
                message >> interface >> changed;
                auto points = changed.find("MountPoints");
                if (points == changed.end())
                    return;
                for (auto& bytes : points->second.get<std::vector<std::vector<std::uint8_t>>>()) {
                    std::string path(bytes.begin(), bytes.end());
                    if (auto end = path.find('\0'); end != std::string::npos)
                        path.resize(end);
                    if (!path.empty())
                        handler(path);
                }
            } catch (const sdbus::Error&) {
                // A signal of another shape is not a mount.
            }
        }));
    } catch (const sdbus::Error& error) {
        return eventsError(BusUnavailable, "udisks2's mounts cannot be heard: " + error.getMessage());
    }
    (*bus)->start(loop, *bus);
    watching->bus = *bus;
    return std::unique_ptr<DesktopEvents>(std::move(watching));
}

Expected<std::unique_ptr<DesktopEvents>> DesktopEvents::watchPower(RunLoop& loop, PowerHandler handler)
{
    auto bus = openWatch();
    if (!bus)
        return bus.error();
    if (!(*bus)->hasOwner(logindName))
        return eventsError(ServiceAbsent, "logind is not running on the bus \"" + desktopBus() + "\": sleep and wake cannot be heard");
    try {
        std::string rule = std::string("type='signal',sender='") + logindName
            + "',path='/org/freedesktop/login1',interface='org.freedesktop.login1.Manager',member='PrepareForSleep'";
        (*bus)->matches.push_back((*bus)->connection->addMatch(rule, [handler](sdbus::Message& message) {
            bool sleeping = false;
            try {
                message >> sleeping;
            } catch (const sdbus::Error&) {
                return;
            }
            if (message)
                handler(sleeping);
        }));
    } catch (const sdbus::Error& error) {
        return eventsError(BusUnavailable, "logind's signals cannot be heard: " + error.getMessage());
    }
    (*bus)->start(loop, *bus);
    auto watching = std::make_unique<Watching>();
    watching->bus = *bus;
    return std::unique_ptr<DesktopEvents>(std::move(watching));
}

} // namespace platform
