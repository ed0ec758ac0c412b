#include <reachwell/QBPrinterStatusReply.h>

#include <reachwell/QBPrinterStatusInkInfo.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::string_view header = "@BDC ST2\r\n";
constexpr std::size_t bodyStart = 12;

constexpr std::uint8_t statusCodeField = 0x01;
constexpr std::uint8_t errorCodeField = 0x02;
constexpr std::uint8_t flagsField = 0x0A;
constexpr std::uint8_t maintenanceTankField = 0x0D;
constexpr std::uint8_t inkField = 0x0F;
constexpr std::uint8_t serialField = 0x40;
constexpr std::uint8_t unifiedCartridgeName = 0x40;

constexpr std::array<std::uint32_t, 17> colorNumbers = { 1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19 };

} // namespace

std::shared_ptr<QBPrinterStatusReply> QBPrinterStatusReply::printerStatusReplyWithData(std::optional<QBData> data)
{
    return initWithStatusData(std::move(data));
}

std::shared_ptr<QBPrinterStatusReply> QBPrinterStatusReply::initWithStatusData(std::optional<QBData> data)
{
    if (!data)
        return nullptr;
    return std::make_shared<QBPrinterStatusReply>(std::move(*data));
}

std::optional<std::span<const std::uint8_t>> QBPrinterStatusReply::body() const
{
    if (m_data.size() < bodyStart || std::memcmp(m_data.data(), header.data(), header.size()) != 0)
        return std::nullopt;
    const std::size_t length = m_data[10] | (static_cast<std::size_t>(m_data[11]) << 8);
    if (length == 0 || m_data.size() - bodyStart < length)
        return std::nullopt;
    return std::span<const std::uint8_t>(m_data.data() + bodyStart, length);
}

QBPrinterStatusReply::Field QBPrinterStatusReply::field(std::uint8_t identifier) const
{
    auto fields = body();
    if (!fields)
        return {};
    std::size_t position = 0;
    while (position < fields->size()) {
        const std::size_t left = fields->size() - position;
        const std::size_t length = left >= 2 ? (*fields)[position + 1] : 0;
        if ((*fields)[position] == identifier) {
            if (length > left - std::min<std::size_t>(left, 2))
                return { true, std::nullopt };
            auto value = fields->subspan(position + std::min<std::size_t>(left, 2), length);
            return { true, QBData(value.begin(), value.end()) };
        }
        // Past the identifier and length bytes as well as the value, so a zero-length field moves on.
        position += 2 + length;
    }
    return {};
}

std::optional<QBData> QBPrinterStatusReply::dataWithOffset(std::uint8_t identifier) const
{
    Field found = field(identifier);
    return found.present ? found.value : QBData();
}

unsigned QBPrinterStatusReply::statusCode() const
{
    auto value = dataWithOffset(statusCodeField);
    return value && !value->empty() ? value->front() : 0;
}

unsigned QBPrinterStatusReply::errorCode() const
{
    auto value = dataWithOffset(errorCodeField);
    return value && !value->empty() ? value->front() : 0;
}

std::optional<std::string> QBPrinterStatusReply::serialID() const
{
    // A serial field without a value is an empty serial number, not a missing one.
    auto value = field(serialField).value;
    if (!value)
        return std::nullopt;
    return std::string(value->begin(), value->end());
}

std::optional<std::string> QBPrinterStatusReply::maintenanceTankFreeSpace() const
{
    auto value = dataWithOffset(maintenanceTankField);
    if (!value || value->empty())
        return std::nullopt;
    return std::to_string(static_cast<int>(static_cast<std::int8_t>(value->front())));
}

int QBPrinterStatusReply::isEMAEnable() const
{
    auto value = dataWithOffset(flagsField);
    if (!value || value->size() < 3)
        return 0;
    return ((*value)[2] & 0x03) == 0x03 ? 1 : 2;
}

std::optional<QBPrinterStatusReply::InkList> QBPrinterStatusReply::inkInfomation()
{
    // An ink field without entries is an empty ink list, not a missing one.
    auto value = field(inkField).value;
    if (!value)
        return std::nullopt;
    return inkInfomationList(*value);
}

std::uint8_t QBPrinterStatusReply::determineUseRemainingInk(std::uint8_t kept, std::uint8_t newRemain)
{
    return (newRemain > 100 || newRemain < kept) ? newRemain : kept;
}

std::uint32_t QBPrinterStatusReply::printerColorNumber(std::uint8_t colorCode)
{
    return colorCode < colorNumbers.size() ? colorNumbers[colorCode] : colorCode;
}

QBPrinterStatusReply::InkList QBPrinterStatusReply::inkInfomationList(std::span<const std::uint8_t> value)
{
    InkList list;
    m_isUnifyInkCartridge = false;
    if (value.size() <= 1)
        return list;
    const std::size_t entrySize = value[0];
    std::shared_ptr<QBPrinterStatusInkInfo> unified;
    std::vector<std::uint32_t> unifiedColors;
    // An entry size of 0 would never move on; an entry cut short ends the list.
    for (std::size_t offset = 1; entrySize != 0 && offset < value.size() && value.size() - offset >= 3; offset += entrySize) {
        auto entry = std::make_shared<QBPrinterStatusInkInfo>(value[offset], value[offset + 1], value[offset + 2]);
        if (entry->inkNameCode() == unifiedCartridgeName) {
            if (!m_isUnifyInkCartridge) {
                unified = entry;
                m_isUnifyInkCartridge = true;
            } else {
                unified->setRemainCount(determineUseRemainingInk(unified->remainCount(), entry->remainCount()));
            }
            unifiedColors.push_back(printerColorNumber(entry->colorCode()));
        } else {
            m_isUnifyInkCartridge = false;
            list.push_back(entry);
        }
    }
    if (unified) {
        unified->setUnifyColorCodeList(std::move(unifiedColors));
        list.push_back(unified);
    }
    return list;
}
