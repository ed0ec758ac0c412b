// The reply to the cartridge-information command "ii": the serial number.
#pragma once

#include <reachwell/QBCommandData.h>

#include <memory>
#include <optional>
#include <string>

class QBIIData : public QBCommandData {
public:
    using QBCommandData::QBCommandData;

    // nullptr for nil data.
    static std::shared_ptr<QBIIData> printerIIDataWithData(std::optional<QBData> data);
    static std::shared_ptr<QBIIData> initWithIIData(std::optional<QBData> data);

    // The text between "SID:" and ";LOG"; nil for the unsupported answer.
    std::optional<std::string> serialID() const;
};
