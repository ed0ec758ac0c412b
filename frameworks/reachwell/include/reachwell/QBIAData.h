// The reply to the ink-cartridge command "ia": the model numbers of the cartridges.
#pragma once

#include <reachwell/QBCommandData.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QBIAData : public QBCommandData {
public:
    using QBCommandData::QBCommandData;

    // nullptr for nil data.
    static std::shared_ptr<QBIAData> printerCSICDataWithData(std::optional<QBData> data);
    static std::shared_ptr<QBIAData> initWithData(std::optional<QBData> data);

    // The list between ":00;" and ";"; nil for the unsupported answer or without the markers.
    std::optional<std::vector<std::string>> inkModelNumberList() const;
    // Splits at ",", trims "<", ">" and spaces from each piece, keeps the non-empty pieces in order.
    static std::vector<std::string> inkCartrigeTypeListOfArray(std::string_view text);
};
