#include <torvane/ZULSSIDInfo.h>

#include <algorithm>
#include <regex>

namespace {
std::string text(const platform::Value& entry, std::string_view key)
{
    auto value = entry.get(key);
    return value.isString() ? value.asString() : std::string();
}

bool flag(const platform::Value& entry, std::string_view key)
{
    auto value = entry.get(key);
    return !value.isNull() && !value.isArray() && !value.isDictionary() && value.toBoolean(false);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}

std::shared_ptr<ZULSSIDInfo> ZULSSIDInfo::ssidInfoWithEntry(const platform::Value& entry)
{
    if (!entry.isDictionary())
        return nullptr;
    auto info = std::make_shared<ZULSSIDInfo>();
    info->ssid = text(entry, "SSID");
    info->channel = entry.get("Channel");
    info->hasPassword = flag(entry, "HasPassword");
    info->hasSecurity = flag(entry, "HasSecurity");
    info->is5GHz = flag(entry, "Is5GHz");
    info->isAdHoc = flag(entry, "IsAdhoc");
    info->isDirect = flag(entry, "IsDirectSSID");
    info->macAddress = text(entry, "MACAddress");
    info->rssi = entry.get("RSSI").toInteger(0);
    return info;
}

std::string ZULSSIDInfo::description() const
{
    return "SSID = " + ssid + "\nis5GHz = " + (is5GHz ? "1" : "0") + "\nisDirect = " + (isDirect ? "1" : "0") + "\n";
}

std::shared_ptr<ZULSSIDList> ZULSSIDList::listWithEntries(const platform::Value& entries)
{
    auto list = std::make_shared<ZULSSIDList>();
    if (!entries.isArray())
        return list;
    for (const auto& entry : entries.asArray()) {
        if (auto info = ZULSSIDInfo::ssidInfoWithEntry(entry))
            list->addSSIDInfo(std::move(info));
    }
    return list;
}

void ZULSSIDList::addSSIDInfo(std::shared_ptr<ZULSSIDInfo> info)
{
    if (info)
        m_array.push_back(std::move(info));
}

void ZULSSIDList::enumerateObjectsUsingBlock(
    const std::function<void(const ZULSSIDInfo&, std::size_t index, bool& stop)>& block) const
{
    bool stop = false;
    for (std::size_t index = 0; index < m_array.size() && !stop; ++index)
        block(*m_array[index], index, stop);
}

std::vector<std::string> ZULSSIDList::ssidNames() const
{
    std::vector<std::string> names;
    for (const auto& info : m_array)
        names.push_back(info->ssid);
    return names;
}

std::vector<std::string> ZULSSIDList::ssidNamesWith5GHz(bool is5GHz, bool isDirect) const
{
    std::vector<std::string> names;
    for (const auto& info : m_array) {
        if (info->is5GHz != is5GHz || info->isDirect != isDirect)
            continue;
        if (std::find(names.begin(), names.end(), info->ssid) == names.end())
            names.push_back(info->ssid);
    }
    return names;
}

std::shared_ptr<ZULSSIDInfo> ZULSSIDList::ssidInfoForSSIDName(const std::string& name) const
{
    for (const auto& info : m_array) {
        if (info->ssid == name)
            return info;
    }
    return nullptr;
}

bool ZULSSIDConjecture::holds(const std::string& name) const
{
    return std::find(m_ssidNames.begin(), m_ssidNames.end(), name) != m_ssidNames.end();
}

std::optional<std::string> ZULSSIDConjecture::gueesedSSIDNameFor2GWithCurrentSSIDName(
    const std::optional<std::string>& current) const
{
    // Network names are at most 32 bytes; a longer text is no name and never reaches the pattern.
    if (m_ssidNames.empty() || !current || current->empty() || current->size() > 256)
        return std::nullopt;
    if (holds(*current))
        return current;
    static const std::regex pattern(reqularExpressionFor5G(), std::regex::ECMAScript | std::regex::icase);
    std::smatch match;
    if (!std::regex_search(*current, match, pattern))
        return std::nullopt;
    std::string matched = match.str(0);
    std::string replacement = matched;
    std::string upper = matched;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (matched.find('a') != std::string::npos)
        std::replace(replacement.begin(), replacement.end(), 'a', 'g');
    else if (matched.find('A') != std::string::npos)
        std::replace(replacement.begin(), replacement.end(), 'A', 'G');
    else if (upper.find("5G") != std::string::npos)
        replacement.clear();
    else
        return std::nullopt;
    std::string guess = *current;
    replaceAll(guess, matched, replacement);
    if (holds(guess))
        return guess;
    return std::nullopt;
}
