// The printer's extension counter area: the 128-byte extension blocks joined in block order.
#pragma once

#include <reachwell/QBCommandData.h>

#include <cstdint>
#include <memory>

class QBExCDData : public QBCommandData {
public:
    using QBCommandData::QBCommandData;

    static std::shared_ptr<QBExCDData> printerExCDDataWithData(std::optional<QBData> data);
    static std::shared_ptr<QBExCDData> initWithCDData(std::optional<QBData> data);

    // Counters whose four bytes lie beyond the data count 0.
    std::uint64_t totalPrintMonochromeCount() const;
    std::uint64_t totalPrintColorCount() const;
    std::uint64_t totalPrintCount() const;

private:
    std::uint64_t sumOfCounters(std::size_t firstRun, std::size_t secondRun) const;
};
