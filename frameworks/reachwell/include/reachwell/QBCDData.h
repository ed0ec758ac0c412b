// The reply to the counter-data command "cd" 00: replaced cartridges, first print date and total prints.
#pragma once

#include <reachwell/QBCommandData.h>

#include <platform/core/Date.h>

#include <cstdint>
#include <memory>
#include <optional>

class QBCDData : public QBCommandData {
public:
    using QBCommandData::QBCommandData;

    static std::shared_ptr<QBCDData> printerCDDataWithData(std::optional<QBData> data);
    static std::shared_ptr<QBCDData> initWithCDData(std::optional<QBData> data);

    // Bytes 16 and 17 (0xFF counts 0); nil when both are 0xFF or neither is there.
    std::optional<std::int64_t> replacedCartridgeNumber() const;
    // The packed day at offset 18 (year = bits 9-15 + 2000, month = bits 5-8, day = bits 0-4) at
    // 00:00:00 UTC; a month or day of 0 counts back as the calendar does (0 gives 30 November 1999).
    platform::Date firstPrintDate() const;
    // The non-negative signed counters at 34 ... 54 plus the 16-bit count at 62, each where it is held.
    std::int64_t totalPrintNumber() const;

    // The date of a packed day value (exposed for tests).
    static platform::Date dateOfPackedDay(std::uint16_t packed);
};
