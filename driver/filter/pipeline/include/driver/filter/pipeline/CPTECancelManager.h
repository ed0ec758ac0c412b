// The job's abort flag: one byte, written once, polled by every loop of the filter.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <atomic>

class CPTECancelManager {
public:
    virtual ~CPTECancelManager() = default;
    DriverStatus CancelJob()
    {
        m_abort.store(1);
        return kDriverNoErr;
    }
    // The flag's address stays valid for the manager's life; readers test it each time.
    const std::atomic<unsigned char>* IsAbort() const { return &m_abort; }

private:
    std::atomic<unsigned char> m_abort{0};
};
