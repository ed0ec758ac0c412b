// In-process named notifications with an object and a user-info dictionary.
//
// An observer names the notification it wants (empty: every name) and the object it wants it from (null:
// any object; otherwise notifications whose object equals it, opaque objects by identity). Observers run
// in the order they were added: on the posting thread, during post(), or, when added with a run loop,
// as calls posted to that loop. An observer removed before its call runs is not called, not even for a
// notification already on its way to its loop. removeObserver() does not wait for a call that is running
// on another thread at that moment. The user info is frozen on posting, so every thread may read it.
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class RunLoop;

struct Notification {
    std::string name;
    Value object;
    // A dictionary, or null when the poster gave none.
    Value userInfo;
};

// Names one observer; removeObserver() takes it back. An empty token names none.
class ObserverToken {
public:
    ObserverToken() = default;
    explicit ObserverToken(std::uint64_t id) : m_id(id) { }
    std::uint64_t id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    friend bool operator==(const ObserverToken&, const ObserverToken&) = default;

private:
    std::uint64_t m_id = 0;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process's centre.
    static NotificationCenter& defaultCenter();

    // Runs `handler` on the posting thread.
    ObserverToken addObserver(std::string name, Value object, Handler handler);
    // Runs `handler` on `loop`'s thread, as a call posted there.
    ObserverToken addObserver(std::string name, Value object, RunLoop& loop, Handler handler);
    // A no-op for a token already removed or empty.
    void removeObserver(ObserverToken token);

    void post(std::string name, Value object = {}, Value userInfo = {});
    void post(Notification notification);

    std::size_t observerCount() const;

    struct Observer;

private:
    ObserverToken add(std::string name, Value object, std::weak_ptr<RunLoop> loop, bool onLoop, Handler handler);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Observer>> m_observers;
    std::uint64_t m_nextId = 1;
};

} // namespace platform
