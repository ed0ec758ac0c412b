// The stand-in of the maker's queue-support framework: turns a print-queue name into the plug-in address
// of its printer, read from the queue's device URI: the one CUPS hands the filters of a job on that queue
// ($PRINTER and $DEVICE_URI), else the one in the CUPS queue list ("/etc/cups/printers.conf" under the
// system root).
#include <io-plugin/VEKDeviceDirectory.h>
#include <io-plugin/VEKWireClient.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t maximumQueueListSize = 4u << 20;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string> deviceURIOfQueue(std::string_view queueList, std::string_view queueName)
{
    bool inQueue = false;
    while (!queueList.empty()) {
        auto end = queueList.find('\n');
        auto line = trimmed(queueList.substr(0, end));
        queueList.remove_prefix(end == std::string_view::npos ? queueList.size() : end + 1);
        if (line.starts_with("<Printer ") || line.starts_with("<DefaultPrinter ")) {
            auto name = line.substr(line.find(' ') + 1);
            inQueue = name.ends_with('>') && trimmed(name.substr(0, name.size() - 1)) == queueName;
        } else if (line.starts_with("</Printer") || line.starts_with("</DefaultPrinter")) {
            inQueue = false;
        } else if (inQueue && line.starts_with("DeviceURI ")) {
            return std::string(trimmed(line.substr(10)));
        }
    }
    return std::nullopt;
}

} // namespace

extern "C" __attribute__((visibility("default"))) VEKObjectRef QELSupportCreateQELAddressFromQName(const char* queueName)
{
    if (!queueName || !*queueName)
        return nullptr;
    std::optional<std::string> uri;
    const char* printer = std::getenv("PRINTER");
    const char* deviceURI = std::getenv("DEVICE_URI");
    if (printer && deviceURI && std::strcmp(printer, queueName) == 0) {
        uri = deviceURI;
    } else {
        auto path = platform::SystemRoot::tryResolve("/etc/cups/printers.conf");
        if (!path)
            return nullptr;
        auto queueList = platform::File::read(*path, maximumQueueListSize);
        if (!queueList)
            return nullptr;
        uri = deviceURIOfQueue(*queueList, queueName);
    }
    if (!uri || !uri->starts_with("vekp://"))
        return nullptr;
    auto endpoint = vekplugin::parseEndpoint(*uri);
    if (!endpoint)
        return nullptr;
    return vekplugin::addressData(endpoint->host + ":" + std::to_string(endpoint->port)).retainedObject();
}
