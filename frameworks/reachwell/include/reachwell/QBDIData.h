// The reply to the device-information command "di": model and revision.
#pragma once

#include <reachwell/QBCommandData.h>

#include <memory>
#include <optional>
#include <string>

class QBDIData : public QBCommandData {
public:
    using QBCommandData::QBCommandData;

    // nullptr for nil data.
    static std::shared_ptr<QBDIData> printerDIDataWithData(std::optional<QBData> data);
    static std::shared_ptr<QBDIData> initWithIIData(std::optional<QBData> data);

    // The text between "MDL:" and ";CLS"; nil for the unsupported answer.
    std::optional<std::string> deviceID() const;
    // The text between "RID:" and ";DDS"; nil for the unsupported answer.
    std::optional<std::string> rid() const;
};
