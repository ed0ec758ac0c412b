#include <reachwell/QB1284DeviceID.h>

#include <cerrno>
#include <iconv.h>

namespace {

// Device IDs are a few hundred bytes; longer input is not a device ID.
constexpr std::size_t maximumDeviceIDSize = 64 * 1024;

std::optional<std::string> fromShiftJIS(const QBData& bytes)
{
    if (bytes.size() > maximumDeviceIDSize)
        return std::nullopt;
    iconv_t converter = iconv_open("UTF-8", "SHIFT_JIS");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string input(bytes.begin(), bytes.end());
    std::string output(input.size() * 3 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

std::string_view trimmed(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

QB1284DeviceID::QB1284DeviceID(std::string text)
    : m_stringValue(std::move(text))
{
    parse1284DeviceID();
}

std::shared_ptr<QB1284DeviceID> QB1284DeviceID::initWithString(std::optional<std::string> text)
{
    if (!text)
        return nullptr;
    return std::make_shared<QB1284DeviceID>(std::move(*text));
}

std::shared_ptr<QB1284DeviceID> QB1284DeviceID::initWithData(const std::optional<QBData>& data)
{
    if (!data)
        return nullptr;
    return initWithString(fromShiftJIS(*data));
}

void QB1284DeviceID::parse1284DeviceID()
{
    std::string_view rest = m_stringValue;
    for (;;) {
        auto cut = rest.find(';');
        auto piece = rest.substr(0, cut);
        auto colon = piece.find(':');
        if (colon != std::string_view::npos && piece.find(':', colon + 1) == std::string_view::npos)
            m_dictionary.insert_or_assign(std::string(piece.substr(0, colon)), std::string(piece.substr(colon + 1)));
        if (cut == std::string_view::npos)
            return;
        rest.remove_prefix(cut + 1);
    }
}

std::optional<std::string> QB1284DeviceID::objectForKey(std::string_view key) const
{
    auto found = m_dictionary.find(key);
    if (found == m_dictionary.end())
        return std::nullopt;
    return found->second;
}

bool QB1284DeviceID::isSupportEND4Command() const
{
    auto commands = cmd();
    if (!commands)
        return false;
    std::string_view rest = *commands;
    for (;;) {
        auto cut = rest.find(',');
        if (trimmed(rest.substr(0, cut)) == "END4")
            return true;
        if (cut == std::string_view::npos)
            return false;
        rest.remove_prefix(cut + 1);
    }
}
