// The update list of content category 45 (PostScript drivers).
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenPSDriver : public QBCenUpdateModels {
public:
    QBCenPSDriver() = default;
    explicit QBCenPSDriver(List records) : QBCenUpdateModels(std::move(records)) { }
    // Records named in `names` (device-ID comparison) when given.
    explicit QBCenPSDriver(const std::optional<std::string>& text, const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names, exactNameRule())
    {
    }
};
