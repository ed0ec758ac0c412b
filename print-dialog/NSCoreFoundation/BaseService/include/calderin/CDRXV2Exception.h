// How every operation of the print dialog reports failure.
//
// Inside an operation a failure is raised as a status code (DRX_THROW, DRX_CHECK, DRX_REQUIRE); the
// operation catches it at its own boundary with one of the drx* helpers below and answers 0 or -50 (a
// status), none (an object) or no (yes/no). So only 0 and -50 travel between operations; -108 (a missing
// object or a failed creation) exists only inside the operation that raised it. A platform Error that
// escapes a body counts as its code (an Error with code 0 as success); any other exception as -50.
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

using OSStatus = std::int32_t;

inline constexpr OSStatus kDRXNoErr = 0;
inline constexpr OSStatus kDRXParamErr = -50;
inline constexpr OSStatus kDRXMemFullErr = -108;

class CDRXV2Exception {
public:
    explicit CDRXV2Exception(OSStatus code)
        : m_code(code)
    {
    }
    OSStatus code() const { return m_code; }

    // Raises `code`; the function name, file and line are for diagnostics and are not kept.
    [[noreturn]] static void debugThrow(OSStatus code, const char* function, const char* file, int line);

private:
    OSStatus m_code;
};

#define DRX_THROW(code) CDRXV2Exception::debugThrow((code), __PRETTY_FUNCTION__, __FILE__, __LINE__)
// Raises a non-zero status at once.
#define DRX_CHECK(expression)                                                                                          \
    do {                                                                                                               \
        const OSStatus drxStatus_ = (expression);                                                                      \
        if (drxStatus_ != kDRXNoErr)                                                                                   \
            DRX_THROW(drxStatus_);                                                                                     \
    } while (0)
#define DRX_REQUIRE(condition, code)                                                                                   \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            DRX_THROW(code);                                                                                           \
    } while (0)

namespace drx_detail {
// The code caught from whatever the running body raised.
OSStatus caughtCode(std::exception_ptr raised) noexcept;
} // namespace drx_detail

// Runs `body` (returning void) and gives the raw caught code: 0 when nothing was raised.
template <class Body> OSStatus drxCaught(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return kDRXNoErr;
    } catch (...) {
        return drx_detail::caughtCode(std::current_exception());
    }
}

// The answer of a status operation: 0 when the body raised nothing (or a code 0), else -50.
template <class Body> OSStatus drxStatus(Body&& body) noexcept
{
    return drxCaught(std::forward<Body>(body)) == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

// The answer of an operation that answers yes or no: no on any failure.
template <class Body> bool drxBool(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return false;
    }
}

// The answer of an operation that answers an object: a value-initialized T (none) on any failure.
template <class T, class Body> T drxObject(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return T {};
    }
}
