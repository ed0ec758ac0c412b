// Error objects and the Expected<T> result type that our own code returns instead of throwing.
//
// An Error names its domain (which layer or format reported it), an integer code within that domain and
// a message for people. Readers of documents also give the byte offset where the fault was found.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

class Error {
public:
    Error() = default;
    Error(std::string domain, std::int64_t code, std::string message, std::optional<std::uint64_t> offset = {})
        : m_domain(std::move(domain))
        , m_code(code)
        , m_message(std::move(message))
        , m_offset(offset)
    {
    }

    // An error of the POSIX domain ("posix") with errno `error` and "what: strerror" as message.
    static Error posix(int error, const std::string& what);

    const std::string& domain() const { return m_domain; }
    std::int64_t code() const { return m_code; }
    const std::string& message() const { return m_message; }
    // Byte offset in the input where a reader found the fault, where it knows one.
    const std::optional<std::uint64_t>& offset() const { return m_offset; }

    // "domain code: message (at offset N)".
    std::string describe() const;

    friend bool operator==(const Error&, const Error&) = default;

private:
    std::string m_domain;
    std::int64_t m_code = 0;
    std::string m_message;
    std::optional<std::uint64_t> m_offset;
};

std::ostream& operator<<(std::ostream&, const Error&);

// Holds either a T or the Error that prevented one. value() on an error (or error() on a value) is a
// programming fault and throws std::logic_error carrying the description of what was there.
template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) { }
    Expected(Error error) : m_state(std::in_place_index<1>, std::move(error)) { }

    bool hasValue() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return hasValue(); }

    T& value() &
    {
        check();
        return std::get<0>(m_state);
    }
    const T& value() const&
    {
        check();
        return std::get<0>(m_state);
    }
    T&& value() &&
    {
        check();
        return std::get<0>(std::move(m_state));
    }
    T valueOr(T fallback) const& { return hasValue() ? std::get<0>(m_state) : std::move(fallback); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const
    {
        if (hasValue())
            throw std::logic_error("Expected::error() called on a value");
        return std::get<1>(m_state);
    }

private:
    void check() const
    {
        if (!hasValue())
            throw std::logic_error("Expected::value() called on error: " + std::get<1>(m_state).describe());
    }

    std::variant<T, Error> m_state;
};

// Success or an Error.
template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Error error) : m_error(std::move(error)) { }

    bool hasValue() const noexcept { return !m_error; }
    explicit operator bool() const noexcept { return hasValue(); }
    void value() const
    {
        if (m_error)
            throw std::logic_error("Expected::value() called on error: " + m_error->describe());
    }
    const Error& error() const
    {
        if (!m_error)
            throw std::logic_error("Expected::error() called on success");
        return *m_error;
    }

private:
    std::optional<Error> m_error;
};

} // namespace platform
