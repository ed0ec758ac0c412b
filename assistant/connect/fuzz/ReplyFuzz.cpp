// Reply dictionaries of the network-setup bundle, from any bytes read as a property list, through the
// client's reply dispatch into the connection records, and the records' readings.
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULNetworkAvailability.h>
#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSSIDInfo.h>

#include <tessel/QBLog.h>

#include <platform/core/PropertyList.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Reads everything the pages would read of what the client hands them.
class Reader : public ZULNetSetupManagerDelegate {
public:
    void printerDidProbed(const ZULPrinterList& printers) override
    {
        for (const auto& printer : printers) {
            (void)printer->vekMacAddress();
            (void)printer->hexIPAddress();
            (void)printer->description();
        }
    }
    void networkInfoDidReceived(const ZULNetworkAvailability& availability) override
    {
        (void)availability.nicAvailability();
        (void)availability.canCablelessSetupWithFlagFGH(false);
        (void)availability.canSimpleAPSetup();
        (void)availability.isPCSupport5GHz();
        (void)availability.ssidString();
        (void)availability.hasEnableNIC();
    }
    void ipAddressDidReceived(const std::shared_ptr<ZULNetworkSetting>& current,
        const std::shared_ptr<ZULNetworkSetting>& defaults, bool) override
    {
        (void)current->description();
        (void)defaults->description();
    }
    void completeDidRecieved(int, const ZULPrinterList& printers) override { printerDidProbed(printers); }
    void ssidListDidRecive(const std::shared_ptr<ZULSSIDList>& list) override
    {
        auto names = list->ssidNamesWith5GHz(false, false);
        for (const auto& info : list->array())
            (void)ZULSSIDConjecture(names).gueesedSSIDNameFor2GWithCurrentSSIDName(info->ssid);
    }
};

const bool quiet = [] {
    QBLog::sharedObject()->setLogFilePath("/dev/null");
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)quiet;
    auto reply = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply)
        return 0;
    static auto client = std::make_shared<ZULNetSetupManager>();
    static auto reader = std::make_shared<Reader>();
    client->setDelegate(reader);
    client->messageFromWispel(*reply);
    ZULNetworkAvailability direct(reply->get("KLSF"));
    reader->networkInfoDidReceived(direct);
    return 0;
}
