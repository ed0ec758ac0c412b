/*
 * Holds the values a setting may take, as an array of texts, and answers questions about them as
 * numbers. Membership is tested by comparing texts, while the minimum and maximum parse each entry
 * through getDataOfIndex.
 */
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

// The comparison is textual: an entry "01" is not found for the value 1, although getDataOfIndex
// reads it as 1. On failure outIndex is left alone.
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

// Parses optional blanks, one sign and then digits up to the first other character: " -12mm" gives
// -12. A missing or non-string entry, or one without digits, gives 0.
std::int64_t CDRXV2DataRange::getDataOfIndex(std::uint32_t index) const
{
    const auto text = getStringDataOfIndex(index);
    if (!text)
        return 0;
    // Setting values are 64-bit: a number beyond them stops at the limit on its side.
    const auto* begin = text->data();
    const auto* end = begin + text->size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    bool negative = false;
    if (begin < end && (*begin == '-' || *begin == '+'))
        negative = *begin++ == '-';
    constexpr auto limit = std::numeric_limits<std::uint64_t>::max() / 10;
    std::uint64_t magnitude = 0;
    bool over = false;
    for (; begin < end && *begin >= '0' && *begin <= '9'; ++begin) {
        const unsigned digit = unsigned(*begin - '0');
        // The first test guards the multiplication in the second, which could otherwise wrap
        // around and hide an overflow.
        if (magnitude > limit || magnitude * 10 > std::numeric_limits<std::uint64_t>::max() - digit) {
            over = true;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative side reaches one further: for -9223372036854775808 the magnitude is largest +
    // 1, and the unsigned subtraction yields exactly the minimum without signed overflow.
    // 20000000000000000000 sets the overflow mark and gives the 64-bit maximum.
    if (negative)
        return over || magnitude > largest + 1 ? std::numeric_limits<std::int64_t>::min()
                                               : static_cast<std::int64_t>(0 - magnitude);
    return over || magnitude > largest ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

std::int64_t CDRXV2DataRange::getMinValue() const
{
    // A disabled range has no minimum; the invalid marker is returned, which must not be used as a
    // setting.
    if (isDisable())
        return kDRXInvalidDataValue;
    auto minimum = getDataOfIndex(0);
    // The entries need not be sorted, so all are read; one that is not a string counts as 0.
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
