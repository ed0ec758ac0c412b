// Named notifications between processes, over a D-Bus message bus.
//
// A notification carries a name, an optional text object and an optional user info whose values are
// texts. post() sends it as a broadcast signal on the bus and returns once the bus has taken and routed
// it, so every observer registered anywhere on the bus before the post gets it, and gets the posts of one
// process in the order they were made. Which bus is a setting: the environment variable named by
// busVariable holds "system" (the default: a helper running as root reaches every user session), "session"
// or a D-Bus address.
//
// Observers register by name (empty: every name) on a run loop and run there, as the loop's callbacks.
// All observers on one loop share one connection, so notifications reach them in the order the bus
// delivered them, whatever their names. Every method may be called from any thread; an observer removed
// before its call runs is not called. A notification with a malformed body (from a foreign poster) is
// dropped. Handlers must not destroy the centre.
//
// Anyone on the bus may post any name, so an observer that must believe only one poster takes the
// sender's unique bus name with each notification (SenderHandler) and compares it with the name that
// poster told it over a private channel (senderName() on the poster's side). Unique names are never
// reused while the bus runs.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class RunLoop;

class DistributedNotificationCenter {
public:
    using Handler = NotificationCenter::Handler;
    // Also told the poster's unique bus name (":1.42").
    using SenderHandler = std::function<void(const Notification& notification, const std::string& sender)>;

    static constexpr std::string_view errorDomain = "platform.distributed-notifications";
    enum ErrorCode : std::int64_t {
        BusUnavailable = 1, // no connection to the bus
        BadNotification = 2, // empty name, a name or key with NUL, a value that is not UTF-8 text
        PostFailed = 3, // the bus refused the notification or the connection broke
    };

    static constexpr const char* busVariable = "SUITE_NOTIFICATION_BUS";
    // The bus the environment names, "system" when it names none.
    static std::string configuredBus();

    // Connects lazily: nothing reaches the bus before the first post or observer.
    explicit DistributedNotificationCenter(std::string bus);
    ~DistributedNotificationCenter();
    DistributedNotificationCenter(const DistributedNotificationCenter&) = delete;
    DistributedNotificationCenter& operator=(const DistributedNotificationCenter&) = delete;

    // The process's centre, on configuredBus() as it was at first use.
    static DistributedNotificationCenter& defaultCenter();

    const std::string& bus() const { return m_bus; }

    // `object` is null or a text; `userInfo` null or a dictionary of texts. A failed connection is tried
    // again on the next post.
    Expected<void> post(const std::string& name, const Value& object = {}, const Value& userInfo = {});

    // The unique bus name this centre's posts carry; connects when not yet connected.
    Expected<std::string> senderName();

    // The process id behind a unique bus name, as the bus tells it; fails with BusUnavailable when the bus
    // cannot be reached or does not know the name (the poster has gone).
    Expected<std::uint32_t> processIDOfSender(const std::string& uniqueName);

    // Fails with BusUnavailable when the loop's connection cannot be made.
    Expected<ObserverToken> addObserver(std::string name, RunLoop& loop, Handler handler);
    Expected<ObserverToken> addObserver(std::string name, RunLoop& loop, SenderHandler handler);
    // A no-op for a token already removed or empty.
    void removeObserver(ObserverToken token);

    struct State;

private:
    std::string m_bus;
    std::unique_ptr<State> m_state;
};

} // namespace platform
