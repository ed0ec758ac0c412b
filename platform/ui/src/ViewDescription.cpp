// Dump lines of one object.
#include <platform/ui/ViewDescription.h>

#include <cstdio>

namespace platform::ui {

// Turns an object's collected items into one line of key=value pairs, with text quoted and escaped
// so that a line break cannot split the line.
std::string ViewDescription::quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be escaped, but now pass unchanged.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
                out += buffer;
            } else
                out += c;
        }
    }
    return out + "\"";
}

void ViewDescription::addText(std::string key, std::string_view text) { add(std::move(key), quoted(text)); }

std::string ViewDescription::joined() const
{
    std::string out;
    for (const auto& [key, value] : m_items) {
        if (!out.empty())
            out += ' ';
        // An empty value prints the key alone, while empty text from addText still shows its
        // quotes.
        out += value.empty() ? key : key + "=" + value;
    }
    return out;
}

} // namespace platform::ui
