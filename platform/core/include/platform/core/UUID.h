// A 128-bit universally unique identifier, printed in the upper-case canonical form
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil UUID (all zero).
    UUID() = default;
    explicit UUID(const Bytes& bytes)
        : m_bytes(bytes)
    {
    }

    // A new random (version 4) UUID.
    static UUID generate();
    // Reads the canonical 36-character form in either case; nullopt for anything else.
    static std::optional<UUID> parse(std::string_view text);

    std::string toString() const;
    const Bytes& bytes() const { return m_bytes; }
    bool isNil() const;

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;

private:
    Bytes m_bytes {};
};

} // namespace platform
