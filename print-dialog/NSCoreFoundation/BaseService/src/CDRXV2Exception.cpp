#include <calderin/CDRXV2Exception.h>

void CDRXV2Exception::debugThrow(OSStatus code, const char*, const char*, int)
{
    throw CDRXV2Exception(code);
}

namespace drx_detail {

OSStatus caughtCode(std::exception_ptr raised) noexcept
{
    try {
        std::rethrow_exception(raised);
    } catch (const CDRXV2Exception& exception) {
        return exception.code();
    } catch (const platform::Error& error) {
        // An error object counts as its code; a code that does not fit stays a failure.
        const auto code = error.code();
        if (code == 0)
            return kDRXNoErr;
        return (code >= INT32_MIN && code <= INT32_MAX) ? static_cast<OSStatus>(code) : kDRXParamErr;
    } catch (...) {
        return kDRXParamErr;
    }
}

} // namespace drx_detail
