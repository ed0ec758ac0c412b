#include <reachwell/QBConnectedPrinter.h>

#include "QBInfoDictionary.h"

std::shared_ptr<QBConnectedPrinter> QBConnectedPrinter::connectedPrinterWithDictionary(platform::Value dictionary)
{
    return initWithPrinterInfoDictionary(std::move(dictionary));
}

std::shared_ptr<QBConnectedPrinter> QBConnectedPrinter::initWithPrinterInfoDictionary(platform::Value dictionary)
{
    return std::make_shared<QBConnectedPrinter>(std::move(dictionary));
}

std::optional<std::string> QBConnectedPrinter::text(std::string_view key) const
{
    return infoText(m_dictionary, key);
}

std::optional<QBData> QBConnectedPrinter::printerAddress() const
{
    return infoData(m_dictionary, "InfoAddress");
}

std::optional<std::string> QBConnectedPrinter::deviceIDField(std::string_view marker) const
{
    auto deviceID = text("InfoDeviceID");
    if (!deviceID)
        return std::nullopt;
    auto start = deviceID->find(marker);
    if (start == std::string::npos)
        return std::nullopt;
    start += marker.size();
    auto end = deviceID->find(';', start);
    if (end == std::string::npos)
        return std::nullopt;
    return deviceID->substr(start, end - start);
}

int QBConnectedPrinter::connectedType() const
{
    auto kind = m_dictionary.get("InfoIOXType");
    if (!kind.isNumber())
        return 0;
    switch (kind.toInteger()) {
    case 1:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}
