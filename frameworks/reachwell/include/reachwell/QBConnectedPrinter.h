// A printer found by a search: a thin view on one info dictionary of the plug-in. Every accessor answers
// nil when its key is missing or holds a value of another type.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/Value.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBConnectedPrinter {
public:
    explicit QBConnectedPrinter(platform::Value dictionary) : m_dictionary(std::move(dictionary)) { }

    static std::shared_ptr<QBConnectedPrinter> connectedPrinterWithDictionary(platform::Value dictionary);
    static std::shared_ptr<QBConnectedPrinter> initWithPrinterInfoDictionary(platform::Value dictionary);

    const platform::Value& dictionary() const { return m_dictionary; }

    std::optional<std::string> printerName() const { return text("InfoPrinterName"); }
    std::optional<QBData> printerAddress() const;
    std::optional<std::string> targetName() const { return text("InfoTargetName"); }
    std::optional<std::string> deviceURI() const { return text("InfoDeviceURI"); }
    std::optional<std::string> uuid() const { return text("InfoUUID"); }
    std::optional<std::string> macAddress() const { return text("InfoMACAddress"); }
    std::optional<std::string> ipV4() const { return text("IPv4"); }
    std::optional<std::string> ipV6() const { return text("IPv6"); }
    // The text after the first "MDL:" (or "RID:") of "InfoDeviceID" up to the next ";".
    std::optional<std::string> deviceID() const { return deviceIDField("MDL:"); }
    std::optional<std::string> rid() const { return deviceIDField("RID:"); }
    // 1 (USB) for connection kind 1, 2 (network) for kind 4, else 0.
    int connectedType() const;

private:
    std::optional<std::string> text(std::string_view key) const;
    std::optional<std::string> deviceIDField(std::string_view marker) const;

    platform::Value m_dictionary;
};
