// Owning wrapper of a string that is changed in place. The platform's strings are immutable: every change
// replaces the held string by a new one, so other holders of the old reference do not see it.
#pragma once

#include <driver/utility/CCFString.h>

class CCFMutableString : public CCFString {
public:
    using CCFString::Create;
    DriverStatus Create();

    // Zero-terminated and Pascal strings are read in the wrapper's encoding.
    virtual DriverStatus Append(void const* string);
    DriverStatus Append(const char* text);
    DriverStatus Append(const unsigned char* pascal);
    DriverStatus Append(const UTF16Unit* units, std::int32_t count);
    DriverStatus Append(std::int32_t value);
    virtual DriverStatus SetString(const char* text);
    virtual DriverStatus SetString(const unsigned char* pascal);
    virtual DriverStatus SetString(void const* string);
    virtual DriverStatus SetString(const UTF16Unit* units, std::int32_t count);
    DriverStatus Clear();
    DriverStatus Delete(TextRange range);
    DriverStatus DeleteAfter(std::int32_t index);
    // -50 when the string is shorter than `count`.
    DriverStatus DeleteEnd(std::int32_t count);
    DriverStatus FindAndReplace(void const* find, void const* replacement, CompareOptions options,
        const TextRange* range = nullptr);

private:
    DriverStatus AppendText(const std::string& utf8);
};
