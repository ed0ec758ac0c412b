// The steps of one GLib iteration, split around the run loop's own poll().
#include "GLibLoopSource.h"

#include <cstddef>

namespace platform::ui::gtk {

// Runs one GLib iteration in two halves: prepare asks the context for its descriptors and timeout,
// the run loop polls, and dispatch hands the results back and runs what is ready. Each prepare
// pushes a pass that the matching dispatch pops, so the calls must pair up, innermost first. A
// context acquired in prepare stays owned until that dispatch releases it.
static_assert(sizeof(GPollFD) == sizeof(RunLoopPollSource::Descriptor) && offsetof(GPollFD, revents) == offsetof(RunLoopPollSource::Descriptor, revents));

GLibLoopSource::GLibLoopSource(GMainContext* context, std::function<void()> beforeWait)
    : m_context(g_main_context_ref(context)), m_beforeWait(std::move(beforeWait))
{
}

GLibLoopSource::~GLibLoopSource() { g_main_context_unref(m_context); }

void GLibLoopSource::prepare(std::vector<Descriptor>& fds, int& timeoutMs)
{
    if (m_beforeWait)
        m_beforeWait();
    Pass pass;
    // Another thread owning the context would run its sources; this loop then only waits for its own.
    pass.acquired = g_main_context_acquire(m_context);
    if (pass.acquired) {
        gboolean ready = g_main_context_prepare(m_context, &pass.maxPriority);
        gint timeout = -1;
        pass.fds.resize(8);
        // The query returns how many slots it needs: with 10 descriptors the 8 slots grow to 10
        // and it is asked again.
        for (;;) {
            gint needed = g_main_context_query(m_context, pass.maxPriority, &timeout, pass.fds.data(), gint(pass.fds.size()));
            if (needed <= gint(pass.fds.size())) {
                pass.fds.resize(needed);
                break;
            }
            pass.fds.resize(needed);
        }
        timeoutMs = ready ? 0 : timeout;
        for (const auto& fd : pass.fds)
            fds.push_back({ fd.fd, static_cast<short>(fd.events), 0 });
    }
    // Pushed even when the context was not acquired, so that dispatch finds its own entry.
    m_passes.push_back(std::move(pass));
}

std::size_t GLibLoopSource::dispatch(std::span<const Descriptor> fds)
{
    if (m_passes.empty())
        return 0;
    // Taken off before GLib's handlers run, since a nested loop inside them pushes and pops passes
    // of its own.
    Pass pass = std::move(m_passes.back());
    m_passes.pop_back();
    if (!pass.acquired)
        return 0;
    for (std::size_t i = 0; i < pass.fds.size() && i < fds.size(); ++i)
        pass.fds[i].revents = static_cast<gushort>(fds[i].revents);
    bool ready = g_main_context_check(m_context, pass.maxPriority, pass.fds.data(), gint(pass.fds.size()));
    if (ready)
        g_main_context_dispatch(m_context);
    g_main_context_release(m_context);
    return ready ? 1 : 0;
}

} // namespace platform::ui::gtk
