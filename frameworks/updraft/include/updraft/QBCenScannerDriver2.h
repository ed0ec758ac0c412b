// The update list of content category 98 (second-generation scanner drivers).
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenScannerDriver2 : public QBCenUpdateModels {
public:
    QBCenScannerDriver2() = default;
    explicit QBCenScannerDriver2(List records) : QBCenUpdateModels(std::move(records)) { }
    // Records named in `names` (device-ID comparison) when given.
    explicit QBCenScannerDriver2(const std::optional<std::string>& text, const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names, exactNameRule())
    {
    }
};
