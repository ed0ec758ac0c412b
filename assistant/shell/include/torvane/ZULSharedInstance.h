// The one object of a class per process: made on first use, replaced or dropped
// with set() (the next get() makes a fresh one). Thread-safe.
#pragma once

#include <memory>
#include <mutex>

template <class T> class ZULSharedInstance {
public:
    // The installed object, made with `make` when there is none.
    template <class Make> static std::shared_ptr<T> get(Make&& make)
    {
        std::lock_guard lock(s_mutex);
        if (!s_instance)
            s_instance = make();
        return s_instance;
    }
    static std::shared_ptr<T> get()
    {
        return get([] { return std::make_shared<T>(); });
    }
    // The installed object; nothing when none was made.
    static std::shared_ptr<T> existing()
    {
        std::lock_guard lock(s_mutex);
        return s_instance;
    }
    static void set(std::shared_ptr<T> instance)
    {
        std::lock_guard lock(s_mutex);
        s_instance = std::move(instance);
    }

private:
    static inline std::mutex s_mutex;
    static inline std::shared_ptr<T> s_instance;
};
