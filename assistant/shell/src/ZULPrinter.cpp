#include <torvane/ZULPrinter.h>

#include <cstdio>

namespace {
std::string text(const platform::Value& entry, std::string_view key)
{
    auto value = entry.get(key);
    return value.isString() ? value.asString() : std::string();
}
}

std::shared_ptr<ZULPrinter> ZULPrinter::initWithProductName(
    std::string productName, unsigned accessDestination, std::string macAddress, std::string ipAddress)
{
    auto printer = std::make_shared<ZULPrinter>();
    printer->productName = std::move(productName);
    printer->connectionType = accessDestination;
    printer->macAddress = std::move(macAddress);
    printer->ipAddress = std::move(ipAddress);
    return printer;
}

std::shared_ptr<ZULPrinter> ZULPrinter::printerWithDeviceEntry(const platform::Value& entry)
{
    if (!entry.isDictionary())
        return nullptr;
    auto type = entry.get("ConnectType").toInteger(-1);
    // The bundle sends an empty text for any other kind of connection: it must not read as USB (0).
    unsigned connection = type >= 0 && type <= 0xFFFFFFFF ? static_cast<unsigned>(type) : 0xFFFFFFFFu;
    if (!entry.contains("ConnectType"))
        connection = 0;
    return initWithProductName(text(entry, "ModelName"), connection, text(entry, "MACAddress"), text(entry, "IPAddress"));
}

std::shared_ptr<ZULPrinter> ZULPrinter::copy() const
{
    return initWithProductName(productName, connectionType, macAddress, ipAddress);
}

std::optional<std::string> ZULPrinter::vekMacAddress() const
{
    if (macAddress.empty() || macAddress.size() % 2 != 0)
        return std::nullopt;
    std::string grouped;
    for (std::size_t at = 0; at < macAddress.size(); at += 2) {
        if (at)
            grouped += ':';
        grouped += macAddress.substr(at, 2);
    }
    return grouped;
}

std::optional<std::string> ZULPrinter::hexIPAddress() const
{
    unsigned parts[4];
    std::size_t part = 0;
    std::size_t at = 0;
    while (part < 4) {
        std::size_t digits = 0;
        unsigned value = 0;
        while (at < ipAddress.size() && ipAddress[at] >= '0' && ipAddress[at] <= '9' && digits < 3) {
            value = value * 10 + static_cast<unsigned>(ipAddress[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || value > 255)
            return std::nullopt;
        parts[part++] = value;
        if (part < 4) {
            if (at >= ipAddress.size() || ipAddress[at] != '.')
                return std::nullopt;
            ++at;
        }
    }
    if (at != ipAddress.size())
        return std::nullopt;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", parts[0], parts[1], parts[2], parts[3]);
    return std::string(hex);
}

std::string ZULPrinter::description() const
{
    return "Product Name: " + productName + "\nMAC Address: " + macAddress + "\nIP Address: " + ipAddress
        + "\nPID: " + pid + "\n";
}
