// Where one of the assistant's shared objects is kept: made on first use under a lock and kept for the run.
// The process has one slot of each kind; a test puts a fresh one in platform::TestHook<ZULSharedSlot<T>>
// for a scope, so that the object is made again, from what the test set up, on its next use.
#pragma once

#include <platform/core/TestHook.h>

#include <functional>
#include <memory>
#include <mutex>

template <class T>
class ZULSharedSlot {
public:
    // The test's slot while one is in place, else the process's.
    static std::shared_ptr<ZULSharedSlot> current()
    {
        if (auto test = platform::TestHook<ZULSharedSlot>::current())
            return test;
        static const auto process = std::make_shared<ZULSharedSlot>();
        return process;
    }

    // What `make` gave on the first call; a null answer is kept too.
    std::shared_ptr<T> get(const std::function<std::shared_ptr<T>()>& make)
    {
        std::lock_guard lock(m_mutex);
        if (!m_made) {
            m_object = make();
            m_made = true;
        }
        return m_object;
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
