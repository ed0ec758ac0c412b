#include <io-plugin/VEKDeviceDirectory.h>

#include <io-plugin/VEKWireClient.h>

#include <platform/core/Json.h>

#include <cstdlib>
#include <string_view>

namespace vekplugin {

using platform::Value;

platform::Value addressData(const std::string& endpoint)
{
    std::string text = "vekp://" + endpoint;
    return Value::data(Value::Bytes(text.begin(), text.end()));
}

namespace {

std::vector<std::string> listedEndpoints()
{
    std::vector<std::string> endpoints;
    const char* list = std::getenv("VEKP_DEVICES");
    if (!list)
        return endpoints;
    std::string_view rest(list);
    while (!rest.empty()) {
        auto cut = rest.find_first_of(";,");
        auto piece = rest.substr(0, cut);
        if (!piece.empty() && parseEndpoint(piece))
            endpoints.emplace_back(piece);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return endpoints;
}

std::string text(const Value& description, std::string_view key)
{
    auto value = description.get(key);
    return value.isString() ? value.asString() : std::string();
}

DeviceRecord recordOf(const std::string& endpoint, const Value& description)
{
    DeviceRecord record;
    record.endpoint = endpoint;
    record.isUSB = text(description, "kind") == "usb";
    auto endpointValue = parseEndpoint(endpoint);
    std::string host = endpointValue ? endpointValue->host : std::string();

    auto printer = Value::dictionary();
    printer.set("InfoPrinterName", text(description, "name"));
    printer.set("InfoAddress", addressData(endpoint));
    // The name a printer announces on the network is its own (its model name), as over USB: hosts name
    // the printer's queue after it, so the address would show where a person expects the printer.
    printer.set("InfoTargetName", text(description, "name"));
    printer.set("InfoDeviceURI", "vekp://" + endpoint);
    printer.set("InfoUUID", text(description, "uuid"));
    printer.set("InfoDeviceID", text(description, "deviceID"));
    printer.set("InfoMACAddress", text(description, "mac"));
    if (!record.isUSB)
        printer.set("IPv4", host);
    printer.set("InfoIOXType", record.isUSB ? 1 : 4);
    record.printerInfo = printer;

    if (description.get("scanner").toBoolean()) {
        auto scanner = Value::dictionary();
        scanner.set("InfoScannerName", text(description, "name"));
        scanner.set("InfoAddress", addressData(endpoint));
        scanner.set("InfoMACAddress", text(description, "mac"));
        scanner.set("InfoTargetName", host);
        scanner.set("InfoProductID", text(description, "productID"));
        scanner.set("InfoLocationID", description.get("locationID").toInteger());
        scanner.set("InfoScannerTargetType", record.isUSB ? "USB" : "IPv4");
        record.scannerInfo = scanner;
    }
    return record;
}

} // namespace

std::vector<DeviceRecord> probeDevices()
{
    std::vector<DeviceRecord> devices;
    for (const auto& endpoint : listedEndpoints()) {
        VEKWireClient client;
        if (!client.connect(*parseEndpoint(endpoint)))
            continue;
        auto answer = client.request(vekwire::Describe);
        if (!answer)
            continue;
        auto description = platform::Json::parse(*answer);
        if (!description || !description.value().isDictionary())
            continue;
        devices.push_back(recordOf(endpoint, description.value()));
    }
    return devices;
}

} // namespace vekplugin
