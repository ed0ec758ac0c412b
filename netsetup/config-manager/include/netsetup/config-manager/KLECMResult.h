// How the configuration manager's entry points treat what is thrown inside them: either as a
// result code (public operations that return one) or passed on as an exception of the engine's
// family (operations without a result). Both are called from inside a catch (...) block.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

// The result for the exception being handled: a thrown result value unchanged, XML 14, memory 16,
// communication 6, any other family exception 15, anything else 18. Family exceptions are freed.
_KLECM_RESULT KLECMResultOfCurrentException() noexcept;

// Rethrows a family exception unchanged; a standard allocation failure becomes
// EKLMemoryAllocException, anything else EKLUnexpectedException carrying what was caught.
[[noreturn]] void KLECMRethrowAsFamily(const char* fileName, int line);

// Frees a family exception being handled and drops anything else.
void KLECMSwallowCurrentException() noexcept;
