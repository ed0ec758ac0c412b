#include <reachwell/QBCommandData.h>

#include <algorithm>
#include <string>

std::shared_ptr<QBCommandData> QBCommandData::initWithData(std::optional<QBData> data)
{
    return std::make_shared<QBCommandData>(std::move(data));
}

bool QBCommandData::isCommandSupport(std::string_view letters) const
{
    if (!m_data || m_data->empty())
        return true;
    const std::string text(m_data->begin(), m_data->end());
    for (std::string_view answer : { std::string_view(":;\0", 3), std::string_view(":NA;\0", 5) })
        if (text == std::string(letters) + std::string(answer))
            return false;
    return true;
}

QBCommandData::Range QBCommandData::lastRangeOf(std::string_view needle) const
{
    if (!m_data || needle.empty() || needle.size() > m_data->size())
        return {};
    std::string_view haystack(reinterpret_cast<const char*>(m_data->data()), m_data->size());
    auto found = haystack.rfind(needle);
    if (found == std::string_view::npos)
        return {};
    return { found, needle.size() };
}

std::optional<QBData> QBCommandData::dataWithKeyData(std::string_view key, std::string_view end) const
{
    return dataWithRange(lastRangeOf(key), lastRangeOf(end));
}

std::optional<QBData> QBCommandData::dataWithRange(Range start, Range end) const
{
    if (!m_data || start.length == 0 || end.length == 0)
        return std::nullopt;
    const std::size_t from = start.location + start.length;
    if (start.location > m_data->size() || start.length > m_data->size() - start.location
        || end.location > m_data->size() || end.location < from)
        return std::nullopt;
    return QBData(m_data->begin() + static_cast<std::ptrdiff_t>(from), m_data->begin() + static_cast<std::ptrdiff_t>(end.location));
}

std::optional<std::string> QBCommandData::convertDataForString(const std::optional<QBData>& data)
{
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}
