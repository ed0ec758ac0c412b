#include <calderin/UDRXV2Env.h>

#include <platform/core/CompatibilityVersion.h>

#include <cctype>
#include <cstdlib>

namespace {

// Reads a decimal number at `pos`; false when no digit stands there.
bool readNumber(std::string_view text, std::size_t& pos, std::uint32_t& number)
{
    std::size_t start = pos;
    std::uint64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        if (value < 0x100000000ull)
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
        ++pos;
    }
    number = static_cast<std::uint32_t>(value);
    return pos > start;
}

} // namespace

std::uint32_t UDRXV2Env::gestaltValueWithVersionString(std::string_view text)
{
    std::size_t pos = 0;
    std::uint32_t result = 0;
    std::uint32_t number = 0;
    if (readNumber(text, pos, number))
        result = number * 256 + (number / 10) * 4096 - 2560;
    for (std::uint32_t weight : { 16u, 1u }) {
        if (pos >= text.size() || text[pos] != '.')
            break;
        ++pos;
        if (!readNumber(text, pos, number))
            break;
        result += number * weight;
    }
    return result;
}

std::uint32_t UDRXV2Env::getOSVersion()
{
    return gestaltValueWithVersionString(platform::compatibilityOSVersion());
}

bool UDRXV2Env::isAboveOSVersion(std::uint32_t packedVersion)
{
    return getOSVersion() >= packedVersion;
}

bool UDRXV2Env::isSandboxSupportOS()
{
    return isAboveOSVersion(0x1070);
}

bool UDRXV2Env::isSandboxApplication()
{
    return isSandboxSupportOS() && std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
}
