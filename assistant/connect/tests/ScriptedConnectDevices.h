// The USB guides' devices as a test scripts them; an answer the test leaves unset is the framework's.
#pragma once

#include <connect/ZULConnectDevices.h>

#include <torvane/ZULSequenceManager.h>

namespace connecttest {

struct ScriptedConnectDevices : ZULReachwellConnectDevices {
    std::function<std::function<void()>(const std::string& deviceID, bool scanner, const std::string& productID,
        Found found)>
        usbSearch;
    std::function<bool(const std::string& deviceID)> airPrintQueue;

    std::function<void()> searchRegisteredOverUSB(const std::string& deviceID, bool scanner,
        const std::string& productID, Found found) override
    {
        if (usbSearch)
            return usbSearch(deviceID, scanner, productID, std::move(found));
        return ZULReachwellConnectDevices::searchRegisteredOverUSB(deviceID, scanner, productID, std::move(found));
    }
    bool hasAirPrintQueueOverUSB(const std::string& deviceID) override
    {
        return airPrintQueue ? airPrintQueue(deviceID) : ZULReachwellConnectDevices::hasAirPrintQueueOverUSB(deviceID);
    }
};

// Gives the pages of the current sequencer (reset with it) scripted devices.
inline std::shared_ptr<ScriptedConnectDevices> injectConnectDevices()
{
    auto devices = std::make_shared<ScriptedConnectDevices>();
    ZULSequenceManager::sharedManager()->services().set<ZULConnectDevices>(devices);
    return devices;
}

} // namespace connecttest
