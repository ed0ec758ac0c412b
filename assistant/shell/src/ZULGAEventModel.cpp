/*
 * Turns an event held as numeric codes into the ec, ea, el and ev fields of an analytics request.
 * urlParam looks up the category, action and label texts, passes each through formEncode and adds
 * the value as a decimal number. A code without a text gives an empty field, not an error.
 */
#include <torvane/ZULGAEventModel.h>

#include <map>

std::string ZULGAEventModel::categoryText(std::uint64_t code)
{
    // The code is the index, so the order of the texts matters: 1 gives "Connect", and 2 or more
    // gives an empty text.
    static const char* const texts[] = { "Install", "Connect" };
    return code < std::size(texts) ? texts[code] : "";
}

std::string ZULGAEventModel::actionText(std::uint64_t code)
{
    static const char* const texts[] = { "Type", "Config", "Product", "Success", "Failure", "ReSetting", "Driver" };
    return code < std::size(texts) ? texts[code] : "";
}

std::string ZULGAEventModel::labelText() const
{
    // Label 0 means that the text was given directly as a string; other labels go through the
    // table.
    if (m_label == 0)
        return m_labelString.value_or("");
    static const std::map<std::uint64_t, const char*> texts = {
        { 10, "LAN" }, { 21, "LAN" }, { 31, "LAN" }, { 51, "LAN" }, { 11, "2.4GHz" }, { 12, "5GHz" },
        { 13, "Multi-NIC 2.4GHz" }, { 14, "Multi-NIC 5GHz" }, { 15, "Wi-Fi Direct" }, { 37, "Wi-Fi Direct" },
        { 58, "Wi-Fi Direct" }, { 16, "None" }, { 20, "USB" }, { 30, "USB" }, { 50, "USB" }, { 22, "Wi-Fi" },
        { 23, "Configured" }, { 39, "Configured" }, { 60, "Configured" }, { 32, "WAC" }, { 52, "WAC" },
        { 33, "WAC5" }, { 54, "WAC5" }, { 34, "WPS/AOSS" }, { 55, "WPS/AOSS" }, { 35, "USBWAC" }, { 56, "USBWAC" },
        { 36, "Manual" }, { 57, "Manual" }, { 38, "Manual WAC" }, { 59, "Manual WAC" }, { 40, "USBWAC5" },
        { 61, "USBWAC5" }, { 53, "WAC Auto" }, { 70, "Add" }, { 71, "App" }, { 72, "Exc" }, { 80, "Norvo" },
        { 81, "AirPrint" },
    };
    auto found = texts.find(m_label);
    return found == texts.end() ? "" : found->second;
}

std::string ZULGAEventModel::formEncode(std::string_view text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type keeps c >> 4 between 0 and 15 for bytes above 127, where a negative char
    // would index outside hex. A space (0x20) becomes %20.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

std::string ZULGAEventModel::urlParam() const
{
    // The leading & lets the result be appended to a body that already has fields.
    return "&ec=" + formEncode(categoryText(m_category)) + "&ea=" + formEncode(actionText(m_action)) + "&el=" + formEncode(labelText())
        + "&ev=" + std::to_string(m_value);
}
