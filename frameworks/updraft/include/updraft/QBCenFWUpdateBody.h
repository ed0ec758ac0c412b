// The update list of content category 63 (firmware update bodies); duplicates are kept.
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenFWUpdateBody : public QBCenUpdateModels {
public:
    QBCenFWUpdateBody() = default;
    explicit QBCenFWUpdateBody(List records) : QBCenUpdateModels(std::move(records)) { }
    explicit QBCenFWUpdateBody(const std::optional<std::string>& text) : QBCenUpdateModels(text, std::nullopt, Condition()) { }
};
