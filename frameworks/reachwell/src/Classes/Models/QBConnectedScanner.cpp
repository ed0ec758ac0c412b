#include <reachwell/QBConnectedScanner.h>

#include "QBInfoDictionary.h"

std::shared_ptr<QBConnectedScanner> QBConnectedScanner::connectedScannerWithDictionary(platform::Value dictionary)
{
    return initWithScannerInfoDictionary(std::move(dictionary));
}

std::shared_ptr<QBConnectedScanner> QBConnectedScanner::initWithScannerInfoDictionary(platform::Value dictionary)
{
    return std::make_shared<QBConnectedScanner>(std::move(dictionary));
}

std::optional<std::string> QBConnectedScanner::text(std::string_view key) const
{
    return infoText(m_dictionary, key);
}

std::optional<QBData> QBConnectedScanner::scannerAddress() const
{
    return infoData(m_dictionary, "InfoAddress");
}

std::optional<std::int64_t> QBConnectedScanner::locationID() const
{
    auto value = m_dictionary.get("InfoLocationID");
    if (!value.isNumber())
        return std::nullopt;
    return value.toInteger();
}

int QBConnectedScanner::connectedType() const
{
    auto type = targetType();
    if (type == "Bonjour")
        return 1;
    if (type == "IPv4")
        return 2;
    if (type == "IPv6")
        return 3;
    if (type == "USB")
        return 4;
    return 0;
}
