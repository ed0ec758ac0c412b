// Where a process keeps one of its shared objects (the application, a shared manager): made on its first
// use and kept for the run. Threads that ask at once before it is made get the same object, made once.
// The process has one slot of each type; a test puts a fresh one in platform::TestHook<SharedSlot<T>> for
// a scope (<testing/FreshShared.h>), so that the object is made again, from what the test set up, on its
// next use.
#pragma once

#include <platform/core/TestHook.h>

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

template <class T> class SharedSlot {
public:
    // The test's slot while one is in place, else the process's.
    static std::shared_ptr<SharedSlot> current()
    {
        if (auto test = TestHook<SharedSlot>::current())
            return test;
        static const auto process = std::make_shared<SharedSlot>();
        return process;
    }

    // What `make` gave on the first call; a null answer is kept too. `make` runs under the slot's lock, so
    // it must not ask this slot again.
    template <class Make> std::shared_ptr<T> get(Make&& make)
    {
        std::lock_guard lock(m_mutex);
        if (!m_made) {
            m_object = std::forward<Make>(make)();
            m_made = true;
        }
        return m_object;
    }
    std::shared_ptr<T> get()
    {
        return get([] { return std::make_shared<T>(); });
    }

    // The object if it was made, without making it.
    std::shared_ptr<T> made() const
    {
        std::lock_guard lock(m_mutex);
        return m_object;
    }

private:
    mutable std::mutex m_mutex;
    bool m_made = false;
    std::shared_ptr<T> m_object;
};

} // namespace platform
