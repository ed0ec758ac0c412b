// The reply to the version-information command "vi".
#pragma once

#include <reachwell/QBCommandData.h>

#include <memory>
#include <optional>
#include <string>

class QBVIData : public QBCommandData {
public:
    explicit QBVIData(std::optional<QBData> data);

    static std::shared_ptr<QBVIData> printerVIDataWithData(std::optional<QBData> data);
    static std::shared_ptr<QBVIData> initWithData(std::optional<QBData> data);

    // The reply from offset 6 up to the last ";" form-feed pair; nil for the unsupported answer or
    // without such a pair after offset 6.
    const std::optional<std::string>& stringValue() const { return m_stringValue; }

private:
    std::optional<std::string> m_stringValue;
};
