// The one way product code lets a test stand in for a road that no caller can hand it: an object made
// deep inside a loaded plug-in, or a process-wide setting read before any caller runs. Each type has one
// slot per process, empty in every program; a test fills it for a scope, and the scope's end puts back
// what was there before, so scopes nest. Where a caller can pass the object in (a constructor, a
// parameter, a service it owns), it does that instead. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

template <class T> class TestHook {
public:
    // The object a test put in; nothing outside a test's scope.
    static std::shared_ptr<T> current()
    {
        std::lock_guard lock(s_mutex);
        return s_current;
    }

    class Scoped {
    public:
        explicit Scoped(std::shared_ptr<T> replacement)
        {
            std::lock_guard lock(s_mutex);
            m_previous = std::exchange(s_current, std::move(replacement));
        }
        // What the scope held goes after the lock is let go: its end may ask this hook again.
        ~Scoped()
        {
            std::shared_ptr<T> leaving;
            std::lock_guard lock(s_mutex);
            leaving = std::exchange(s_current, std::move(m_previous));
        }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        std::shared_ptr<T> m_previous;
    };

private:
    static inline std::mutex s_mutex;
    static inline std::shared_ptr<T> s_current;
};

} // namespace platform
