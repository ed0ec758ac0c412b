// The carrier of a status code from a failing step to the catch at the end of the same operation.
#pragma once

#include <driver/utility/DriverStatus.h>

class CException {
public:
    explicit CException(DriverStatus code) : m_code(code) {}
    virtual ~CException() = default;

    [[noreturn]] static void Throw(DriverStatus code) { throw CException(code); }
    DriverStatus GetErrorCode() const { return m_code; }

private:
    DriverStatus m_code;
};

// Rethrows a non-zero status of a step as a CException with the same code.
inline void ThrowIfError(DriverStatus status)
{
    if (status != kDriverNoErr)
        CException::Throw(status);
}
