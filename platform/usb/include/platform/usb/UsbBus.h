// The USB devices of this machine, through libusb unless a test installed another back end.
#pragma once

#include <platform/usb/UsbDevice.h>

#include <memory>
#include <vector>

namespace platform::usb {

class UsbBus {
public:
    virtual ~UsbBus() = default;

    // The devices present now; none when USB cannot be reached.
    virtual std::vector<std::shared_ptr<UsbDevice>> devices() = 0;

    // The process's bus: libusb, or what install() set.
    static UsbBus& current();
    // Installs `bus` for the whole process; nullptr returns to libusb.
    static void install(std::shared_ptr<UsbBus> bus);
    static std::shared_ptr<UsbBus> libusbBus();
};

} // namespace platform::usb
