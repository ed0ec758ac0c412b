// A scanner found by a search: a thin view on one info dictionary of the plug-in.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBConnectedScanner {
public:
    explicit QBConnectedScanner(platform::Value dictionary) : m_dictionary(std::move(dictionary)) { }

    static std::shared_ptr<QBConnectedScanner> connectedScannerWithDictionary(platform::Value dictionary);
    static std::shared_ptr<QBConnectedScanner> initWithScannerInfoDictionary(platform::Value dictionary);

    const platform::Value& dictionary() const { return m_dictionary; }

    std::optional<std::string> scannerName() const { return text("InfoScannerName"); }
    std::optional<QBData> scannerAddress() const;
    std::optional<std::string> macAddress() const { return text("InfoMACAddress"); }
    std::optional<std::string> ipAddress() const { return text("InfoTargetName"); }
    std::optional<std::string> pid() const { return text("InfoProductID"); }
    std::optional<std::int64_t> locationID() const;
    std::optional<std::string> targetType() const { return text("InfoScannerTargetType"); }
    // "Bonjour" 1, "IPv4" 2, "IPv6" 3, "USB" 4, else 0.
    int connectedType() const;
    bool isUSB() const { return targetType() == "USB"; }
    std::string description() const { return m_dictionary.describe(); }

private:
    std::optional<std::string> text(std::string_view key) const;

    platform::Value m_dictionary;
};
