// The one instance of a launcher manager: made on first use under a lock, kept until reset (tests).
#pragma once

#include <memory>
#include <mutex>

template <class T>
class BLSharedInstance {
public:
    static std::shared_ptr<T> get()
    {
        std::lock_guard lock(s_mutex);
        if (!s_instance)
            s_instance = std::make_shared<T>();
        return s_instance;
    }

    static void reset()
    {
        std::lock_guard lock(s_mutex);
        s_instance.reset();
    }

private:
    static inline std::mutex s_mutex;
    static inline std::shared_ptr<T> s_instance;
};
