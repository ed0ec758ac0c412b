#include <calderin/CDRXV2DataRange.h>

#include <charconv>
#include <limits>

platform::Ref<CDRXV2DataRange> CDRXV2DataRange::initWithRangeArray(platform::Value texts)
{
    return drxObject<platform::Ref<CDRXV2DataRange>>([&] {
        DRX_REQUIRE(texts.isArray(), kDRXMemFullErr);
        auto range = platform::makeRef<CDRXV2DataRange>();
        range->mDataRangeP = std::move(texts);
        return range;
    });
}

bool CDRXV2DataRange::isCanSet(std::int64_t value) const
{
    std::uint32_t index = 0;
    return getIndex(index, value) == kDRXNoErr;
}

OSStatus CDRXV2DataRange::getIndex(std::uint32_t& outIndex, std::int64_t value) const
{
    const auto text = UDRXV2DataTranslation::getStringFromDataValue(value);
    for (std::uint32_t index = 0; index < getAvailableRangeCount(); ++index) {
        const auto& entry = mDataRangeP.at(index);
        if (entry.isString() && entry.asString() == text) {
            outIndex = index;
            return kDRXNoErr;
        }
    }
    return kDRXParamErr;
}

std::optional<std::string> CDRXV2DataRange::getStringDataOfIndex(std::uint32_t index) const
{
    if (index >= getAvailableRangeCount())
        return std::nullopt;
    const auto& entry = mDataRangeP.at(index);
    return entry.isString() ? std::optional<std::string>(entry.asString()) : std::nullopt;
}

std::int64_t CDRXV2DataRange::getDataOfIndex(std::uint32_t index) const
{
    const auto text = getStringDataOfIndex(index);
    if (!text)
        return 0;
    // The 32-bit reading: a number beyond it stops at the limit on its side.
    const auto* begin = text->data();
    const auto* end = begin + text->size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    bool negative = false;
    if (begin < end && (*begin == '-' || *begin == '+'))
        negative = *begin++ == '-';
    std::int64_t magnitude = 0;
    for (; begin < end && *begin >= '0' && *begin <= '9'; ++begin) {
        magnitude = magnitude * 10 + (*begin - '0');
        if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return value;
}

std::int64_t CDRXV2DataRange::getMinValue() const
{
    if (isDisable())
        return kDRXInvalidDataValue;
    auto minimum = getDataOfIndex(0);
    for (std::uint32_t index = 0; index < getAvailableRangeCount(); ++index)
        minimum = std::min(minimum, getDataOfIndex(index));
    return minimum;
}

std::int64_t CDRXV2DataRange::getMaxValue() const
{
    if (isDisable())
        return kDRXInvalidDataValue;
    auto maximum = getDataOfIndex(0);
    for (std::uint32_t index = 0; index < getAvailableRangeCount(); ++index)
        maximum = std::max(maximum, getDataOfIndex(index));
    return maximum;
}
