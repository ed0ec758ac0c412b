#include <reachwell/QBCDData.h>

#include <chrono>

namespace {

std::uint32_t little(const QBData& data, std::size_t offset, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < width; ++index)
        value |= static_cast<std::uint32_t>(data[offset + index]) << (8 * index);
    return value;
}

} // namespace

std::shared_ptr<QBCDData> QBCDData::printerCDDataWithData(std::optional<QBData> data)
{
    return initWithCDData(std::move(data));
}

std::shared_ptr<QBCDData> QBCDData::initWithCDData(std::optional<QBData> data)
{
    return std::make_shared<QBCDData>(std::move(data));
}

std::optional<std::int64_t> QBCDData::replacedCartridgeNumber() const
{
    const auto& reply = data();
    if (!reply)
        return std::nullopt;
    std::optional<std::uint8_t> first, second;
    if (reply->size() > 17)
        first = (*reply)[16];
    if (reply->size() > 18)
        second = (*reply)[17];
    auto counted = [](std::optional<std::uint8_t> byte) { return byte && *byte != 0xFF ? *byte : 0; };
    // Bytes the reply does not hold count 0; only two 0xFF bytes mean "no count".
    if (first == 0xFF && second == 0xFF)
        return std::nullopt;
    return counted(first) + counted(second);
}

platform::Date QBCDData::dateOfPackedDay(std::uint16_t packed)
{
    using namespace std::chrono;
    const int yearNumber = (packed >> 9) + 2000;
    const int monthNumber = (packed >> 5) & 0x0F;
    const int dayNumber = packed & 0x1F;
    // Month 0 is the December before, day 0 the last day of the month before, as a calendar counts.
    year_month firstMonth = year(yearNumber) / January;
    year_month target = firstMonth + months(monthNumber - 1);
    sys_days day = sys_days(target / 1) + days(dayNumber - 1);
    return platform::Date::fromUnixTime(static_cast<double>(duration_cast<seconds>(day.time_since_epoch()).count()));
}

platform::Date QBCDData::firstPrintDate() const
{
    const auto& reply = data();
    std::uint16_t packed = 0;
    if (reply && reply->size() >= 21)
        packed = static_cast<std::uint16_t>(little(*reply, 18, 2));
    return dateOfPackedDay(packed);
}

std::int64_t QBCDData::totalPrintNumber() const
{
    const auto& reply = data();
    if (!reply)
        return 0;
    std::int64_t total = 0;
    for (std::size_t offset = 34; offset <= 54; offset += 4) {
        if (reply->size() < offset + 5)
            continue;
        auto counter = static_cast<std::int32_t>(little(*reply, offset, 4));
        if (counter > 0)
            total += counter;
    }
    if (reply->size() >= 65)
        total += little(*reply, 62, 2);
    return total;
}
