// UUIDs through libuuid.
#include <platform/core/UUID.h>

#include <uuid/uuid.h>

namespace platform {

// Wraps libuuid: random generation, strict parsing and uppercase printing all work on the same raw
// byte buffer held by the object.
UUID UUID::generate()
{
    Bytes bytes;
    uuid_generate_random(bytes.data());
    return UUID(bytes);
}

std::optional<UUID> UUID::parse(std::string_view text)
{
    // uuid_parse reads exactly 36 characters from a terminated string.
    if (text.size() != 36)
        return std::nullopt;
    std::string terminated(text);
    Bytes bytes;
    if (uuid_parse(terminated.c_str(), bytes.data()) != 0)
        return std::nullopt;
    return UUID(bytes);
}

std::string UUID::toString() const
{
    // 36 characters plus the terminating zero that uuid_unparse_upper writes; a smaller buffer
    // would be overrun.
    char text[37];
    uuid_unparse_upper(m_bytes.data(), text);
    return text;
}

bool UUID::isNil() const { return uuid_is_null(m_bytes.data()) != 0; }

} // namespace platform
