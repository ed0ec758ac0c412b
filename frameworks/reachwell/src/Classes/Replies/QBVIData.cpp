#include <reachwell/QBVIData.h>

QBVIData::QBVIData(std::optional<QBData> data)
    : QBCommandData(std::move(data))
{
    if (!this->data() || !isCommandSupport("vi"))
        return;
    auto end = lastRangeOf(std::string_view(";\f", 2));
    constexpr std::size_t start = 6;
    if (end.length == 0 || end.location < start)
        return;
    const auto& reply = *this->data();
    m_stringValue = std::string(reply.begin() + start, reply.begin() + static_cast<std::ptrdiff_t>(end.location));
}

std::shared_ptr<QBVIData> QBVIData::printerVIDataWithData(std::optional<QBData> data)
{
    return initWithData(std::move(data));
}

std::shared_ptr<QBVIData> QBVIData::initWithData(std::optional<QBData> data)
{
    return std::make_shared<QBVIData>(std::move(data));
}
