// SIGTERM recorded in the handler and forwarded to the owner from a thread.
#include <driver/filter/pipeline/CTerminationWatcher.h>

#include <driver/filter/pipeline/CPDFToECL.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Ends the watcher; the signals' bytes are those of CTerminationWatcher::ESignal.
constexpr char kStop = 'S';

// Read by the handler: lock-free atomics are safe in signal context.
std::atomic<int> gWriteEnd{-1};
std::atomic<bool> gWatching{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

int gReadEnd = -1;
std::once_flag gPipeOnce;

void openPipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    gReadEnd = fds[0];
    gWriteEnd.store(fds[1]);
}

// Waits until the pipe can be read (or written); interrupted waits are resumed.
bool waitFor(int fd, short events)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        int ready = ::poll(&entry, 1, -1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

DriverStatus CTerminationWatcher::Start(CPDFToECL* owner)
{
    if (!owner || m_thread.joinable() || gWatching.load())
        return kDriverParamErr;
    std::call_once(gPipeOnce, openPipe);
    if (gReadEnd < 0)
        return kDriverParamErr;
    // What a signal recorded while the last watcher stopped belongs to that watcher's owner.
    char stale[64];
    while (::read(gReadEnd, stale, sizeof stale) > 0) {
    }
    m_owner = owner;
    gWatching.store(true);
    try {
        m_thread = std::thread(&CTerminationWatcher::Run, this);
    } catch (const std::system_error&) {
        gWatching.store(false);
        return kDriverParamErr;
    }
    return kDriverNoErr;
}

void CTerminationWatcher::Stop()
{
    if (!m_thread.joinable())
        return;
    gWatching.store(false);
    // The stop byte queues behind every signal recorded before it, so those are handled first.
    const int fd = gWriteEnd.load();
    while (::write(fd, &kStop, 1) != 1) {
        if (errno != EAGAIN && errno != EINTR)
            break;
        if (errno == EAGAIN && !waitFor(fd, POLLOUT))
            break;
    }
    m_thread.join();
    m_owner = nullptr;
}

void CTerminationWatcher::Record(ESignal signal)
{
    if (!gWatching.load())
        return;
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    (void)!::write(gWriteEnd.load(), &byte, 1);
    errno = saved;
}

void CTerminationWatcher::Run()
{
    for (;;) {
        if (!waitFor(gReadEnd, POLLIN))
            return;
        char bytes[64];
        ssize_t count = ::read(gReadEnd, bytes, sizeof bytes);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] == kStop)
                return;
            if (bytes[i] == static_cast<char>(ESignal::kCancel))
                m_owner->CancelJob();
            else if (bytes[i] == static_cast<char>(ESignal::kStop))
                m_owner->Interrupt();
        }
    }
}
