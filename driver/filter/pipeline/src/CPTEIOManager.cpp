// The one-way connection to the queue's backend.
#include <driver/filter/pipeline/CPTEIOManager.h>

#include <cerrno>

#include <unistd.h>

namespace {
// Writes the job's bytes to one file descriptor and offers the same manager as a table of C
// callbacks. GetIOProcs puts the manager in as the context; the free functions cast it back and
// forward the call, and answer a null context with kDriverMemFullErr. Nothing is read back here,
// so Status and PrinterControl refuse with kDriverParamErr. Cancel and Write share one flag,
// through which another thread can stop a long write.
CPTEIOManager* ManagerOf(void* context) { return static_cast<CPTEIOManager*>(context); }

std::int32_t IOWrite(void* context, const void* bytes, std::uint32_t* length)
{
    return context ? ManagerOf(context)->Write(bytes, length) : kDriverMemFullErr;
}
std::int32_t IOFlush(void* context, std::int32_t value)
{
    return context ? ManagerOf(context)->Flush(std::uint8_t(value)) : kDriverMemFullErr;
}
std::int32_t IOTab(void* context) { return context ? ManagerOf(context)->Tab() : kDriverMemFullErr; }
std::int32_t IOGetInfo(void* context, void* info) { return context ? ManagerOf(context)->GetInfo(info) : kDriverMemFullErr; }
std::int32_t IOControl(void* context, void* element) { return context ? ManagerOf(context)->Control(element) : kDriverMemFullErr; }
} // namespace

DriverStatus CPTEIOManager::GetIOProcs(SIOProcs* procs)
{
    if (!procs)
        return kDriverMemFullErr;
    *procs = {this, IOWrite, IOFlush, IOTab, IOGetInfo, IOControl};
    return kDriverNoErr;
}

DriverStatus CPTEIOManager::OnInitialize(CPTEDataManager*, CDebugManager*, CPTECancelManager*) { return kDriverNoErr; }

DriverStatus CPTEIOManager::SetupInterface(CPTEProxyManager*, void*) { return kDriverNoErr; }

DriverStatus CPTEIOManager::Status(unsigned char*, bool) { return kDriverParamErr; }

DriverStatus CPTEIOManager::PrinterControl(std::uint32_t, void*) { return kDriverParamErr; }

DriverStatus CPTEIOManager::Write(const void* bytes, std::uint32_t* length)
{
    // A null buffer is accepted only with a length of zero, which skips the loop and succeeds.
    if (!length || (!bytes && *length > 0))
        return kDriverParamErr;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t left = *length;
    while (left > 0) {
        if (m_cancelled.load())
            return kDriverParamErr;
        // The system may take less than asked: of 10 bytes with 4 taken, p moves on by 4 and left
        // becomes 6.
        ssize_t written = ::write(m_fd, p, left);
        // An interrupted call wrote nothing and is repeated, but by way of the cancel test above.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return kDriverParamErr;
        p += written;
        left -= std::uint32_t(written);
    }
    return kDriverNoErr;
}

DriverStatus CPTEIOManager::Cancel()
{
    m_cancelled.store(true);
    return kDriverNoErr;
}
