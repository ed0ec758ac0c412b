// Distributed notifications as broadcast D-Bus signals, sent and received with sdbus-c++.
#include <platform/system/DistributedNotificationCenter.h>

#include "BusConnection.h"

#include <platform/core/RunLoop.h>
#include <platform/core/Utf8ChunkDecoder.h>

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr const char* objectPath = "/suite/platform/DistributedNotificationCenter";
constexpr const char* interfaceName = "suite.platform.DistributedNotificationCenter";
constexpr const char* memberName = "Posted";
// Texts travel as bytes, so a NUL inside one survives; names and keys travel as D-Bus strings.
// Body: name, has-object, object, has-user-info, user info.
using Bytes = std::vector<std::uint8_t>;
using TextMap = std::map<std::string, Bytes>;

Error makeError(DistributedNotificationCenter::ErrorCode code, std::string message)
{
    return Error(std::string(DistributedNotificationCenter::errorDomain), code, std::move(message));
}

Expected<std::unique_ptr<sdbus::IConnection>> tryConnect(const std::string& bus)
{
    auto connection = connectToBus(bus);
    if (!connection)
        return makeError(DistributedNotificationCenter::BusUnavailable, connection.error().message());
    return connection;
}

bool isName(std::string_view text)
{
    return text.find('\0') == std::string_view::npos && Utf8ChunkDecoder::isWellFormed(text);
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::optional<std::string> textOf(const Bytes& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    if (!Utf8ChunkDecoder::isWellFormed(text))
        return std::nullopt;
    return text;
}

struct Observer {
    std::uint64_t id = 0;
    std::string name;
    DistributedNotificationCenter::SenderHandler handler;
    std::atomic<bool> removed { false };
};

// The connection of one run loop and the observers that run there. Its connection is used only on the
// loop's thread once the match is in place; the last owner destroys it, after the notifier is cancelled.
struct Receiver {
    std::weak_ptr<RunLoop> loop;
    std::unique_ptr<sdbus::IConnection> connection;
    sdbus::Slot match;
    NotifierHandle notifier;
    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;

    ~Receiver()
    {
        // The match must go before the connection it belongs to.
        match.reset();
    }

    void drain(const std::weak_ptr<Receiver>& self)
    {
        bool alive = drainConnection(*connection, loop.lock(), [self] {
            if (auto receiver = self.lock())
                receiver->drain(self);
        });
        // The bus went away: stop watching a descriptor that would only report hang-up.
        if (!alive)
            notifier.cancel();
    }

    void deliver(sdbus::Message& message)
    {
        Notification notification;
        std::string sender;
        try {
            sender = message.getSender();
            std::string name;
            bool hasObject = false;
            Bytes object;
            bool hasUserInfo = false;
            TextMap userInfo;
            message >> name >> hasObject >> object >> hasUserInfo >> userInfo;
            // Reading past the end of a shorter body does not throw; it leaves the message not ok.
            if (!message)
                return;
            notification.name = std::move(name);
            if (hasObject) {
                auto text = textOf(object);
                if (!text)
                    return;
                notification.object = Value(std::move(*text));
            }
            if (hasUserInfo) {
                auto dictionary = Value::dictionary();
                for (auto& [key, value] : userInfo) {
                    auto text = textOf(value);
                    if (!text || !isName(key))
                        return;
                    dictionary.set(key, Value(std::move(*text)));
                }
                notification.userInfo = dictionary.freeze();
            }
        } catch (const sdbus::Error&) {
            return;
        }
        std::vector<std::shared_ptr<Observer>> matching;
        {
            std::lock_guard lock(mutex);
            for (auto& observer : observers)
                if (observer->name.empty() || observer->name == notification.name)
                    matching.push_back(observer);
        }
        for (auto& observer : matching)
            if (!observer->removed.load())
                observer->handler(notification, sender);
    }
};

} // namespace

struct DistributedNotificationCenter::State {
    std::mutex sendMutex;
    std::unique_ptr<sdbus::IConnection> sender;
    std::unique_ptr<sdbus::IObject> source;
    std::unique_ptr<sdbus::IProxy> busDriver;

    std::mutex mutex;
    std::vector<std::shared_ptr<Receiver>> receivers;
    std::map<std::uint64_t, std::weak_ptr<Receiver>> observerHomes;
    std::uint64_t nextId = 1;

    // With sendMutex held; a failed connection is tried again next time.
    Expected<void> connectSender(const std::string& bus)
    {
        if (sender)
            return {};
        auto connection = tryConnect(bus);
        if (!connection)
            return connection.error();
        sender = std::move(connection.value());
        return {};
    }

    void dropSender()
    {
        busDriver.reset();
        source.reset();
        sender.reset();
    }
};

std::string DistributedNotificationCenter::configuredBus()
{
    const char* setting = std::getenv(busVariable);
    if (!setting || !*setting)
        return "system";
    return setting;
}

DistributedNotificationCenter::DistributedNotificationCenter(std::string bus)
    : m_bus(std::move(bus))
    , m_state(std::make_unique<State>())
{
}

DistributedNotificationCenter::~DistributedNotificationCenter()
{
    std::lock_guard lock(m_state->mutex);
    for (auto& receiver : m_state->receivers) {
        receiver->notifier.cancel();
        std::lock_guard observersLock(receiver->mutex);
        for (auto& observer : receiver->observers)
            observer->removed = true;
    }
}

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    // Never destroyed: objects that outlive main (shared managers, the workspace) still remove their
    // observers from it at exit.
    static auto* center = new DistributedNotificationCenter(configuredBus());
    return *center;
}

Expected<std::string> DistributedNotificationCenter::senderName()
{
    std::lock_guard lock(m_state->sendMutex);
    if (auto connected = m_state->connectSender(m_bus); !connected)
        return connected.error();
    try {
        return m_state->sender->getUniqueName();
    } catch (const sdbus::Error& error) {
        m_state->dropSender();
        return makeError(BusUnavailable, "the bus \"" + m_bus + "\" gave no name: " + error.getMessage());
    }
}

Expected<std::uint32_t> DistributedNotificationCenter::processIDOfSender(const std::string& uniqueName)
{
    std::lock_guard lock(m_state->sendMutex);
    if (auto connected = m_state->connectSender(m_bus); !connected)
        return connected.error();
    try {
        auto driver = sdbus::createProxy(*m_state->sender, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        std::uint32_t pid = 0;
        driver->callMethod("GetConnectionUnixProcessID").onInterface("org.freedesktop.DBus").withArguments(uniqueName).storeResultsTo(pid);
        return pid;
    } catch (const sdbus::Error& error) {
        return makeError(BusUnavailable, "the bus does not know \"" + uniqueName + "\": " + error.getMessage());
    }
}

Expected<void> DistributedNotificationCenter::post(const std::string& name, const Value& object, const Value& userInfo)
{
    if (name.empty() || !isName(name))
        return makeError(BadNotification, "a notification needs a name of UTF-8 text without NUL");
    if (!object.isNull() && !(object.isString() && Utf8ChunkDecoder::isWellFormed(object.asString())))
        return makeError(BadNotification, "the object of \"" + name + "\" is not UTF-8 text");
    TextMap entries;
    if (!userInfo.isNull()) {
        if (!userInfo.isDictionary())
            return makeError(BadNotification, "the user info of \"" + name + "\" is not a dictionary");
        for (auto& [key, value] : userInfo.asDictionary()) {
            if (!isName(key) || !value.isString() || !Utf8ChunkDecoder::isWellFormed(value.asString()))
                return makeError(BadNotification, "the user info of \"" + name + "\" holds a value that is not UTF-8 text");
            entries.emplace(key, bytesOf(value.asString()));
        }
    }

    std::lock_guard lock(m_state->sendMutex);
    if (auto connected = m_state->connectSender(m_bus); !connected)
        return connected.error();
    try {
        if (!m_state->source) {
            m_state->source = sdbus::createObject(*m_state->sender, objectPath);
            m_state->busDriver = sdbus::createProxy(*m_state->sender, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        }
        auto signal = m_state->source->createSignal(interfaceName, memberName);
        signal << name << !object.isNull() << (object.isNull() ? Bytes() : bytesOf(object.asString())) << !userInfo.isNull() << entries;
        m_state->source->emitSignal(signal);
        // The bus answers in the order it reads, so once it has answered this call it has routed the
        // signal to every observer's queue, even if this process ends at once.
        std::string busId;
        m_state->busDriver->callMethod("GetId").onInterface("org.freedesktop.DBus").storeResultsTo(busId);
    } catch (const sdbus::Error& error) {
        m_state->dropSender();
        return makeError(PostFailed, "cannot post \"" + name + "\": " + error.getMessage());
    }
    return {};
}

Expected<ObserverToken> DistributedNotificationCenter::addObserver(std::string name, RunLoop& loop, Handler handler)
{
    return addObserver(std::move(name), loop,
        SenderHandler([handler = std::move(handler)](const Notification& notification, const std::string&) { handler(notification); }));
}

Expected<ObserverToken> DistributedNotificationCenter::addObserver(std::string name, RunLoop& loop, SenderHandler handler)
{
    auto existingHome = [&]() -> std::shared_ptr<Receiver> {
        for (auto& receiver : m_state->receivers) {
            auto itsLoop = receiver->loop.lock();
            if (itsLoop.get() == &loop && receiver->notifier.isActive())
                return receiver;
        }
        return nullptr;
    };
    std::shared_ptr<Receiver> home;
    {
        std::lock_guard lock(m_state->mutex);
        home = existingHome();
    }
    // A new receiver's connection and match are made without the centre's lock: a delivery holds the
    // connection's lock while its handlers take the centre's.
    std::shared_ptr<Receiver> made;
    int madeDescriptor = -1;
    if (!home) {
        auto connection = tryConnect(m_bus);
        if (!connection)
            return connection.error();
        made = std::make_shared<Receiver>();
        made->loop = loop.shared();
        made->connection = std::move(connection.value());
        Receiver* raw = made.get();
        try {
            std::string rule = std::string("type='signal',interface='") + interfaceName + "',member='" + memberName + "'";
            made->match = made->connection->addMatch(rule, [raw](sdbus::Message& message) { raw->deliver(message); });
        } catch (const sdbus::Error& error) {
            return makeError(BusUnavailable, "cannot observe the bus \"" + m_bus + "\": " + error.getMessage());
        }
        madeDescriptor = made->connection->getEventLoopPollData().fd;
    }
    std::lock_guard lock(m_state->mutex);
    // Another thread may have made the loop's receiver meanwhile; the one made here then goes.
    if (!home)
        home = existingHome();
    if (!home && made) {
        home = made;
        std::weak_ptr<Receiver> weak = home;
        home->notifier = loop.addNotifier(madeDescriptor, RunLoop::Readable, [weak](RunLoop::Events) {
            if (auto receiver = weak.lock())
                receiver->drain(weak);
        });
        // Messages read while the match was being set up wait in the connection, not on its descriptor.
        loop.post([weak] {
            if (auto receiver = weak.lock())
                receiver->drain(weak);
        });
        m_state->receivers.push_back(home);
    }
    auto observer = std::make_shared<Observer>();
    observer->id = m_state->nextId++;
    observer->name = std::move(name);
    observer->handler = std::move(handler);
    {
        std::lock_guard observersLock(home->mutex);
        home->observers.push_back(observer);
    }
    m_state->observerHomes.emplace(observer->id, home);
    return ObserverToken(observer->id);
}

void DistributedNotificationCenter::removeObserver(ObserverToken token)
{
    std::shared_ptr<Receiver> emptied;
    {
        std::lock_guard lock(m_state->mutex);
        auto found = m_state->observerHomes.find(token.id());
        if (found == m_state->observerHomes.end())
            return;
        auto home = found->second.lock();
        m_state->observerHomes.erase(found);
        if (!home)
            return;
        std::lock_guard observersLock(home->mutex);
        std::erase_if(home->observers, [&](const std::shared_ptr<Observer>& observer) {
            if (observer->id != token.id())
                return false;
            observer->removed = true;
            return true;
        });
        if (home->observers.empty()) {
            home->notifier.cancel();
            std::erase(m_state->receivers, home);
            emptied = std::move(home);
        }
    }
    // Closing the connection may take a moment; not under the lock.
    emptied.reset();
}

} // namespace platform
