#include <reachwell/QBExCDData.h>

namespace {

constexpr std::size_t monochromeRuns[] = { 17370, 17466 };
constexpr std::size_t colorRuns[] = { 17394, 17490 };
constexpr std::size_t countersPerRun = 6;

} // namespace

std::shared_ptr<QBExCDData> QBExCDData::printerExCDDataWithData(std::optional<QBData> data)
{
    return initWithCDData(std::move(data));
}

std::shared_ptr<QBExCDData> QBExCDData::initWithCDData(std::optional<QBData> data)
{
    return std::make_shared<QBExCDData>(std::move(data));
}

std::uint64_t QBExCDData::sumOfCounters(std::size_t firstRun, std::size_t secondRun) const
{
    const auto& area = data();
    if (!area)
        return 0;
    std::uint64_t total = 0;
    for (std::size_t run : { firstRun, secondRun }) {
        for (std::size_t index = 0; index < countersPerRun; ++index) {
            const std::size_t offset = run + 4 * index;
            if (offset + 4 > area->size())
                continue;
            std::uint32_t counter = 0;
            for (std::size_t byte = 0; byte < 4; ++byte)
                counter |= static_cast<std::uint32_t>((*area)[offset + byte]) << (8 * byte);
            total += counter;
        }
    }
    return total;
}

std::uint64_t QBExCDData::totalPrintMonochromeCount() const
{
    return sumOfCounters(monochromeRuns[0], monochromeRuns[1]);
}

std::uint64_t QBExCDData::totalPrintColorCount() const
{
    return sumOfCounters(colorRuns[0], colorRuns[1]);
}

std::uint64_t QBExCDData::totalPrintCount() const
{
    return totalPrintMonochromeCount() + totalPrintColorCount();
}
