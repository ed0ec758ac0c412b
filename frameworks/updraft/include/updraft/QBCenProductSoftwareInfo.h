// The update list of content category 60: per model, the software that belongs to it (extra name).
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenProductSoftwareInfo : public QBCenUpdateModels {
public:
    QBCenProductSoftwareInfo() = default;
    explicit QBCenProductSoftwareInfo(List records) : QBCenUpdateModels(std::move(records)) { }
    // One record per software name (extra name); records named in `names` when given.
    explicit QBCenProductSoftwareInfo(const std::optional<std::string>& text,
        const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names, exactScannerDriverRule())
    {
    }

    std::vector<std::string> targetSoftwareNames() const { return scanerDrivers(); }
};
