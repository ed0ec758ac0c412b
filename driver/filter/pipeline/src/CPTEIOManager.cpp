// The one-way connection to the queue's backend.
#include <driver/filter/pipeline/CPTEIOManager.h>

#include <cerrno>

#include <unistd.h>

DriverStatus CPTEIOManager::OnInitialize(CPTEDataManager*, CDebugManager*, CPTECancelManager*) { return kDriverNoErr; }

DriverStatus CPTEIOManager::SetupInterface(CPTEProxyManager*, void*) { return kDriverNoErr; }

DriverStatus CPTEIOManager::Status(unsigned char*, bool) { return kDriverParamErr; }

DriverStatus CPTEIOManager::PrinterControl(std::uint32_t, void*) { return kDriverParamErr; }

DriverStatus CPTEIOManager::Write(const void* bytes, std::uint32_t* length)
{
    if (!length || (!bytes && *length > 0))
        return kDriverParamErr;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t left = *length;
    while (left > 0) {
        if (m_cancelled.load())
            return kDriverParamErr;
        ssize_t written = ::write(m_fd, p, left);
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
