// The update list of content category 4 (printer drivers); one record per device name.
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenPrinterDriver : public QBCenUpdateModels {
public:
    QBCenPrinterDriver() = default;
    explicit QBCenPrinterDriver(List records) : QBCenUpdateModels(std::move(records)) { }
    // Records named in `names` (device-ID comparison) when given.
    explicit QBCenPrinterDriver(const std::optional<std::string>& text, const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names, deviceIDNameRule())
    {
    }
};
