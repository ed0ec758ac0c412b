// One of the process's shared objects made afresh for a test: after renew() the next use of its shared
// accessor (platform::ui::Application::shared(), a manager's sharedManager()) makes a new one, which lives
// until end() or the next renew(); after end() the accessor answers the process's own again. A test
// program has one of each type, so that set-up, tear-down and the middle of a test renew the same.
#pragma once

#include <platform/core/SharedSlot.h>
#include <platform/core/TestHook.h>

#include <memory>
#include <optional>

namespace platform::testing {

template <class T> class FreshShared {
public:
    static void renew()
    {
        scope().reset();
        scope().emplace(std::make_shared<SharedSlot<T>>());
    }
    static void end() { scope().reset(); }

private:
    using Scope = std::optional<typename TestHook<SharedSlot<T>>::Scoped>;
    static Scope& scope()
    {
        static Scope scope;
        return scope;
    }
};

} // namespace platform::testing
