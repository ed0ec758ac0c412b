// How the USB guide pages reach the printer being connected: the search for the model's printers (or
// scanners) registered over USB, and the check for an AirPrint queue over USB. The pages take the object
// the caller put in the sequencer's services (ZULServices); without one they use ZULReachwellConnectDevices,
// the printer-access framework's roads. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class ZULConnectDevices {
public:
    using Found = std::function<void(std::size_t count)>;

    virtual ~ZULConnectDevices() = default;

    // The devices of the pages of this run.
    static std::shared_ptr<ZULConnectDevices> current();

    // Answers, on the main run loop, with the number of printers of the device ID registered over USB;
    // `scanner` asks for the scanners with the product ID instead. Gives the call that stops the search.
    virtual std::function<void()> searchRegisteredOverUSB(const std::string& deviceID, bool scanner,
        const std::string& productID, Found found) = 0;
    // Whether a print queue of the device ID exists over USB that is an AirPrint queue.
    virtual bool hasAirPrintQueueOverUSB(const std::string& deviceID) = 0;
};

// The printer-access framework's USB search and the scheduler's queues.
class ZULReachwellConnectDevices : public ZULConnectDevices {
public:
    std::function<void()> searchRegisteredOverUSB(const std::string& deviceID, bool scanner,
        const std::string& productID, Found found) override;
    bool hasAirPrintQueueOverUSB(const std::string& deviceID) override;
};
