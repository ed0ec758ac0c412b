// The error that the prefilter's PDF code raises: one text "%08d , %s\n" (status, message), owned by the
// error itself so that it outlives the code that raised it.
#pragma once

#include <exception>

class PrefilterError : public std::exception {
public:
    static constexpr int maxTextLength = 1023;

    // The message is cut so that the whole text stays within maxTextLength characters.
    PrefilterError(int code, const char* message);

    const char* what() const noexcept override { return m_text; }
    const char* GetText() const { return m_text; }
    // The status read back from the first eight characters of the text.
    int GetCode() const;

private:
    char m_text[maxTextLength + 1];
};

// Raises a PrefilterError whose message is formed printf-style.
[[noreturn]] void ThrowPrefilterError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
