// The process's application made afresh for a test: after renew() the next use of
// platform::ui::Application::shared() makes a new one, which lives until end() or the next renew(); after
// end() shared() answers the process's own again.
#pragma once

#include <platform/core/TestHook.h>
#include <platform/ui/Application.h>

#include <memory>
#include <optional>

namespace platform::testing {

class FreshApplication {
public:
    void renew()
    {
        m_scope.reset();
        m_scope.emplace(std::make_shared<ui::Application::Slot>());
    }
    void end() { m_scope.reset(); }

private:
    std::optional<TestHook<ui::Application::Slot>::Scoped> m_scope;
};

// The one helper of a test program, so that set-up, tear-down and the middle of a test renew the same.
inline FreshApplication& freshApplication()
{
    static FreshApplication fresh;
    return fresh;
}

} // namespace platform::testing
