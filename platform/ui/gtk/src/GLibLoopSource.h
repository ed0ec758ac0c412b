// GLib's main context as a poll source of the main run loop: one thread, one loop.
#pragma once

#include <platform/core/RunLoop.h>

#include <functional>
#include <glib.h>
#include <vector>

namespace platform::ui::gtk {

class GLibLoopSource final : public RunLoopPollSource {
public:
    // `beforeWait` runs at the start of every pass, before GLib prepares (the back end's refresh).
    GLibLoopSource(GMainContext* context, std::function<void()> beforeWait);
    ~GLibLoopSource() override;

    void prepare(std::vector<Descriptor>& fds, int& timeoutMs) override;
    std::size_t dispatch(std::span<const Descriptor> fds) override;

private:
    struct Pass {
        bool acquired = false;
        gint maxPriority = 0;
        std::vector<GPollFD> fds;
    };

    GMainContext* m_context;
    std::function<void()> m_beforeWait;
    // One entry per pass between its prepare and dispatch; passes nest inside GLib's own dispatch.
    std::vector<Pass> m_passes;
};

} // namespace platform::ui::gtk
