// The update list of content category 15 (scanner drivers); one record per device name.
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenScannerDriver : public QBCenUpdateModels {
public:
    QBCenScannerDriver() = default;
    explicit QBCenScannerDriver(List records) : QBCenUpdateModels(std::move(records)) { }
    // Records named in `names` (device-ID comparison) when given.
    explicit QBCenScannerDriver(const std::optional<std::string>& text, const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names, deviceIDNameRule())
    {
    }
};
