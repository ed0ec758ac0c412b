// The in-process notification centre.
#include <platform/core/NotificationCenter.h>

#include <platform/core/RunLoop.h>

#include <atomic>

namespace platform {

// Keeps a mutex-guarded list of observers and delivers a posted notification to those whose name
// and object filters match. Posting picks the matches under the lock, then runs a handler directly
// on the posting thread or queues it on the run loop given at registration. Observer records are
// shared with deliveries under way and can outlive their place in the list, so an atomic flag
// tells those deliveries that the observer is gone.
struct NotificationCenter::Observer {
    std::uint64_t id = 0;
    std::string name;
    Value object;
    bool onLoop = false;
    std::weak_ptr<RunLoop> loop;
    Handler handler;
    std::atomic<bool> removed { false };

    // An empty name and a null object are wildcards: an observer with both empty and null receives
    // every notification, and one with name "saved" and a null object receives "saved" from any
    // sender.
    bool matches(const Notification& notification) const
    {
        if (!name.empty() && name != notification.name)
            return false;
        return object.isNull() || object == notification.object;
    }
};

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter()
{
    // Calls still queued on run loops hold their own reference to the record, so dropping the list
    // alone would not stop them.
    for (auto& observer : m_observers)
        observer->removed = true;
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(std::string name, Value object, Handler handler)
{
    return add(std::move(name), std::move(object), {}, false, std::move(handler));
}

ObserverToken NotificationCenter::addObserver(std::string name, Value object, RunLoop& loop, Handler handler)
{
    return add(std::move(name), std::move(object), loop.shared(), true, std::move(handler));
}

ObserverToken NotificationCenter::add(std::string name, Value object, std::weak_ptr<RunLoop> loop, bool onLoop, Handler handler)
{
    auto observer = std::make_shared<Observer>();
    observer->name = std::move(name);
    // The filter object is compared from any posting thread, so it must not change under them.
    observer->object = object.frozenCopy();
    observer->loop = std::move(loop);
    observer->onLoop = onLoop;
    observer->handler = std::move(handler);
    std::lock_guard lock(m_mutex);
    observer->id = m_nextId++;
    m_observers.push_back(observer);
    return ObserverToken(observer->id);
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& observer) {
        if (observer->id != token.id())
            return false;
        // A post() that copied this record before the erase still sees the flag and skips the
        // handler.
        observer->removed = true;
        return true;
    });
}

void NotificationCenter::post(std::string name, Value object, Value userInfo)
{
    post(Notification { std::move(name), std::move(object), std::move(userInfo) });
}

void NotificationCenter::post(Notification notification)
{
    // Handlers may run later and on other threads, so both values are frozen before they are
    // matched and shared.
    notification.userInfo = notification.userInfo.frozenCopy();
    notification.object = notification.object.frozenCopy();
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (auto& observer : m_observers) {
            if (observer->matches(notification))
                matching.push_back(observer);
        }
    }
    // Delivery happens without the lock, so handlers may add, remove and post.
    auto shared = std::make_shared<const Notification>(std::move(notification));
    for (auto& observer : matching) {
        // Covers an observer removed since the matches were collected, perhaps by a handler
        // earlier in this same loop.
        if (observer->removed)
            continue;
        if (!observer->onLoop) {
            observer->handler(*shared);
            continue;
        }
        // If the run loop is gone, the delivery is dropped. Otherwise the flag is read again when
        // the queued call runs, as removal may happen in between.
        if (auto loop = observer->loop.lock()) {
            loop->post([observer, shared] {
                if (!observer->removed)
                    observer->handler(*shared);
            });
        }
    }
}

std::size_t NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_observers.size();
}

} // namespace platform
