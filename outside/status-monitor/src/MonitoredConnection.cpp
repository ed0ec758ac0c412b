/*
 * Wraps a plug-in's connection in a function table of its own, passing most calls straight on and
 * adding a watch on the printer's state to writes. After a successful write, watch() asks the
 * plug-in for a status reply, readPrinterState() parses it and problemOf() picks the problem to
 * report through the notification callback. While that problem lasts the write does not return.
 * Cancel sets m_cancelled under m_mutex and wakes the wait. SetUp has to hand over the callbacks
 * first; without a notification callback writes are not watched.
 */
#include "MonitoredConnection.h"

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>
#include <platform/core/Value.h>

#include <cstring>
#include <filesystem>

#include <dlfcn.h>

namespace vigilo {

namespace {

// Status codes and error codes of the printer's status reply.
constexpr std::uint8_t kStatusError = 0;
constexpr std::uint8_t kStatusCancelling = 5;
constexpr std::uint8_t kErrorCoverOpen = 2;
constexpr std::uint8_t kErrorPaperOut = 6;

// Notification kinds and events as the filter shows them: a message text, or a printer-state reason that
// CUPS adds or removes.
constexpr long kKindText = 0;
constexpr long kKindReason = 1;
constexpr long kEventInfo = 4004;
constexpr long kEventRecoverable = 4002;
constexpr long kEventRecovered = 4003;

// `reason` goes out as the printer-state reason; `key` finds the translated message, and `text` is
// the fallback for it.
struct Problem {
    const char* reason;
    const char* key;
    const char* text;
};

const Problem* problemOf(const PrinterState& state)
{
    static const Problem paperOut{"media-empty-error", "Vigilo.Localize.Key.PaperOut",
        "The printer is out of paper. Load paper and press the printer's resume button."};
    static const Problem coverOpen{"cover-open-error", "Vigilo.Localize.Key.CoverOpen",
        "The printer's cover is open. Close the cover to go on printing."};
    static const Problem other{"other-error", "Vigilo.Localize.Key.PrinterError",
        "The printer reports an error. Check the printer."};
    if (!state.valid || state.code != kStatusError || state.error == 0)
        return nullptr;
    // These point to static objects, so watch() can compare addresses to see whether the same
    // problem lasts. Error 6 gives paperOut, 2 gives coverOpen, and other non-zero errors share
    // `other`.
    return state.error == kErrorPaperOut ? &paperOut : state.error == kErrorCoverOpen ? &coverOpen : &other;
}

// The monitor's own string table, in the bundle this module was loaded from.
std::string localized(const char* key, const char* fallback)
{
    // dladdr finds the file this function was loaded from, and the bundle's folder lies three
    // steps up from it. If either lookup fails, the fallback text is used.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&localized), &info) || !info.dli_fname)
        return fallback;
    // .../Vigilo2.framework/Contents/MacOS/Vigilo2.so
    const auto folder = std::filesystem::path(info.dli_fname).parent_path().parent_path().parent_path();
    auto bundle = platform::Bundle::withPath(folder);
    return bundle ? bundle->localizedString(key, fallback) : std::string(fallback);
}

} // namespace

PrinterState readPrinterState(const char* reply, std::size_t size)
{
    PrinterState state;
    // Ten bytes of marker and two of length make the 12 that must be there before bytes[10] and
    // bytes[11] are read.
    if (size < 12 || std::memcmp(reply, "@BDC ST2\r\n", 10) != 0)
        return state;
    const auto* bytes = reinterpret_cast<const unsigned char*>(reply);
    // The length has its low byte first. It is capped at `size`, so a reply that claims more is
    // still read only within the buffer.
    const std::size_t end = std::min<std::size_t>(size, 12 + (bytes[10] | (bytes[11] << 8)));
    bool code = false;
    // Records of tag, length and value follow. With 1 1 0 2 1 6 the record at 12 sets code 0, the
    // one at 15 sets error 6, and `at` ends at 18: paper out.
    for (std::size_t at = 12; at + 2 <= end; at += 2 + bytes[at + 1]) {
        // Stops at a record whose value would run past the end; what was read before it still
        // counts.
        if (at + 2 + bytes[at + 1] > end)
            break;
        if (bytes[at] == 1 && bytes[at + 1] >= 1) {
            state.code = bytes[at + 2];
            code = true;
        } else if (bytes[at] == 2 && bytes[at + 1] >= 1) {
            state.error = bytes[at + 2];
        }
    }
    // An error without a status code leaves the state invalid.
    state.valid = code;
    return state;
}

// Filled by position, so the order must follow VEKIOFunctions.
const VEKIOFunctions MonitoredConnection::functions = {
    nullptr,
    [](VEKIOInterface* self) { return of(self).m_plugIn->functions->Release(of(self).m_plugIn); },
    [](VEKIOInterface* self, long kind, void* record) { return of(self).setUp(kind, record); },
    [](VEKIOInterface* self) { return of(self).m_plugIn->functions->UndoSetUp(of(self).m_plugIn); },
    [](VEKIOInterface* self) { return of(self).m_plugIn->functions->Open(of(self).m_plugIn); },
    [](VEKIOInterface* self) { return of(self).m_plugIn->functions->Close(of(self).m_plugIn); },
    [](VEKIOInterface* self, long code, void* argument) {
        return of(self).m_plugIn->functions->ControlRequest(of(self).m_plugIn, code, argument);
    },
    [](VEKIOInterface* self) { return of(self).cancel(); },
    [](VEKIOInterface* self, const char* bytes, long* length) { return of(self).write(bytes, length); },
    [](VEKIOInterface* self, uint8_t value) { return of(self).m_plugIn->functions->Flush(of(self).m_plugIn, value); },
    [](VEKIOInterface* self) { return of(self).m_plugIn->functions->Tab(of(self).m_plugIn); },
    [](VEKIOInterface* self, char* buffer) { return of(self).m_plugIn->functions->Status(of(self).m_plugIn, buffer); },
    nullptr,
    [](VEKIOInterface* self, void* element) {
        return of(self).m_plugIn->functions->ControlElement(of(self).m_plugIn, element);
    },
    [](VEKIOInterface* self, void* info) { return of(self).m_plugIn->functions->GetInfo(of(self).m_plugIn, info); },
    nullptr,
    [](VEKIOInterface* self, unsigned long code, void* block) { return of(self).printerControl(code, block); },
};

MonitoredConnection::MonitoredConnection(VEKIOInterface* plugIn)
    : m_interface{{&functions}, this}
    , m_plugIn(plugIn)
{
}

MonitoredConnection& MonitoredConnection::of(VEKIOInterface* self)
{
    // m_interface begins with the plain interface, so its address is also that of the whole with
    // `owner`. `self` must therefore come from a MonitoredConnection.
    return *reinterpret_cast<Interface*>(self)->owner;
}

int32_t MonitoredConnection::setUp(long kind, void* record)
{
    if (kind == kVEKSetupMonitored && record) {
        auto* setup = static_cast<SVEKMonitoredSetup*>(record);
        m_cancelCallback = setup->cancelCallback;
        m_cancelContext = setup->cancelContext;
        m_notificationCallback = setup->notificationCallback;
        m_notificationContext = setup->notificationContext;
    }
    return m_plugIn->functions->SetUp(m_plugIn, kind, record);
}

int32_t MonitoredConnection::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
    return m_plugIn->functions->Cancel(m_plugIn);
}

int32_t MonitoredConnection::printerControl(unsigned long code, void* block)
{
    return m_plugIn->functions->PrinterControl(m_plugIn, code, block);
}

int32_t MonitoredConnection::write(const char* bytes, long* length)
{
    if (m_cancelled) {
        if (length)
            *length = 0;
        return -1;
    }
    const int32_t result = m_plugIn->functions->Write(m_plugIn, bytes, length);
    if (result != 0 || !m_notificationCallback)
        return result;
    auto& clock = platform::Clock::current();
    // The first watched write finds no m_lastWatch and asks at once; later ones ask only when
    // watchInterval has passed.
    if (m_lastWatch && clock.now() - *m_lastWatch < watchInterval)
        return 0;
    m_lastWatch = clock.now();
    return watch() ? 0 : -1;
}

PrinterState MonitoredConnection::readState()
{
    // Status is given no size and returns none, so the zeroed buffer is passed on whole and the
    // reply's own length sets the end.
    char reply[256] = {};
    if (m_plugIn->functions->Status(m_plugIn, reply) != 0)
        return {};
    return readPrinterState(reply, sizeof reply);
}

void MonitoredConnection::notify(long kind, long event, const std::string& text)
{
    if (!m_notificationCallback)
        return;
    auto message = platform::Value::dictionary();
    message.set("ErrorStringKind", static_cast<std::int64_t>(kind));
    message.set("com.apple.printing.EventCode", static_cast<std::int64_t>(event));
    message.set("com.apple.printing.ErrorText", text);
    const void* reply = nullptr;
    m_notificationCallback(m_notificationContext, message.object(), &reply);
}

bool MonitoredConnection::sleepUnlessCancelled(std::chrono::milliseconds interval)
{
    std::unique_lock lock(m_mutex);
    // Checked under the lock that Cancel takes, so a cancel just before the wait is not missed.
    if (!m_cancelled)
        platform::Clock::current().waitFor(m_wake, lock, interval);
    return !m_cancelled;
}

bool MonitoredConnection::watch()
{
    PrinterState state = readState();
    // Told only once: with m_cancelledAtPanel set, later replies with this code pass as no
    // problem.
    if (state.valid && state.code == kStatusCancelling && !m_cancelledAtPanel) {
        m_cancelledAtPanel = true;
        notify(kKindText, kEventInfo, localized("Vigilo.Localize.Key.CancelledAtPrinter", "The job was cancelled at the printer."));
        if (m_cancelCallback)
            m_cancelCallback(1, m_cancelContext);
        // The callback runs without m_mutex held, so it can call Cancel itself, and the result
        // shows whether a cancel came.
        return !m_cancelled;
    }
    const Problem* problem = problemOf(state);
    if (!problem)
        return true;
    // The text as information beside the reason: the scheduler keeps a job's first error message for
    // good, so the printer's message would stay once the problem has passed.
    notify(kKindReason, kEventRecoverable, problem->reason);
    notify(kKindText, kEventInfo, localized(problem->key, problem->text));
    // The job waits, as it would at a real printer, until the problem is dealt with or the job cancelled.
    while (problemOf(state) == problem) {
        // A cancel ends the wait without a recovered notice.
        if (!sleepUnlessCancelled(waitInterval))
            return false;
        state = readState();
    }
    // Also reached when another problem takes over: the old reason is withdrawn here, and a later
    // watch can report the new one.
    notify(kKindReason, kEventRecovered, problem->reason);
    return !m_cancelled;
}

} // namespace vigilo
