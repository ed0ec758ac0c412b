// How the facade, its records and its managers turn what is thrown inside them into a result or
// an exception. Each is called from inside a catch (...) block.
#pragma once

#include <netsetup/managers/KLHBKTypes.h>

// A thrown _KLHBK_RESULT or _KLECM_RESULT value unchanged; XML 14, memory 16, any other family
// exception 15 (freed), anything else 18.
_KLHBK_RESULT KLHBKResultOfCurrentException() noexcept;

// Frees a family exception being handled and drops anything else.
void KLHBKSwallowCurrentException() noexcept;

// The managers' translating handler: family exceptions pass unchanged, everything else becomes a
// family member with the tag "KLHBK" and the given source name.
[[noreturn]] void KLHBKTranslateCurrentException(const char* sourceName, int line);

// Runs a body with the standard result mapping.
template <typename Body> _KLHBK_RESULT KLHBKResultOf(Body&& body) noexcept
{
    try {
        return static_cast<_KLHBK_RESULT>(body());
    } catch (...) {
        return KLHBKResultOfCurrentException();
    }
}

// Runs a body, answering `fallback` when anything is thrown (family exceptions are freed).
template <typename T, typename Body> T KLHBKQuietly(T fallback, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        KLHBKSwallowCurrentException();
        return fallback;
    }
}
