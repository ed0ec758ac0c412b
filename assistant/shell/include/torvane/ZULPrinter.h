// A printer as the network-setup bundle reports it in a "DeviceList" entry.
#pragma once

#include <platform/core/Value.h>

#include <memory>
#include <optional>
#include <string>

class ZULPrinter {
public:
    ZULPrinter() = default;
    explicit ZULPrinter(unsigned printerType)
        : printerType(printerType)
    {
    }
    static std::shared_ptr<ZULPrinter> printer() { return std::make_shared<ZULPrinter>(); }
    static std::shared_ptr<ZULPrinter> printerWithPrinterType(unsigned type) { return std::make_shared<ZULPrinter>(type); }
    static std::shared_ptr<ZULPrinter> initWithProductName(
        std::string productName, unsigned accessDestination, std::string macAddress, std::string ipAddress);
    // One "DeviceList" entry: "ModelName", "ConnectType", "MACAddress", "IPAddress"; a missing key, or one
    // that is no text, leaves its field empty. Nothing for an entry that is no dictionary.
    static std::shared_ptr<ZULPrinter> printerWithDeviceEntry(const platform::Value& entry);

    // Product name, connection type, MAC and IP address; printer type 0 and no product ID.
    std::shared_ptr<ZULPrinter> copy() const;

    // The MAC address in two-character groups joined by ":"; nothing when it is empty or of odd length.
    std::optional<std::string> vekMacAddress() const;
    // Eight upper-case hexadecimal digits; nothing unless the address is four decimal numbers of at most
    // 255 separated by ".".
    std::optional<std::string> hexIPAddress() const;
    std::string description() const;

    std::string productName;
    unsigned connectionType = 0;
    unsigned printerType = 0;
    std::string macAddress;
    std::string ipAddress;
    std::string pid;
};
