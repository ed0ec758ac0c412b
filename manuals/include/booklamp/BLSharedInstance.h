// The one instance of a launcher manager: made on first use under a lock and kept for the run. A test puts
// a fresh Slot in platform::TestHook for its scope, so that the managers are made again from its sandbox.
#pragma once

#include <platform/core/TestHook.h>

#include <memory>
#include <mutex>

template <class T>
class BLSharedInstance {
public:
    class Slot {
    public:
        std::shared_ptr<T> get()
        {
            std::lock_guard lock(m_mutex);
            if (!m_instance)
                m_instance = std::make_shared<T>();
            return m_instance;
        }

    private:
        std::mutex m_mutex;
        std::shared_ptr<T> m_instance;
    };

    static std::shared_ptr<T> get()
    {
        if (auto test = platform::TestHook<Slot>::current())
            return test->get();
        static Slot shared;
        return shared.get();
    }
};
