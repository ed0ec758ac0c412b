// One USB device: its identifying properties, its descriptors, and once opened its interfaces and pipes.
//
// Results are 0 for success or a negative error code of the back end. Transfers block the calling thread
// up to their time-out. Interrupt reads run in the background once started and hand each packet to the
// run loop given, until stopped or the device is closed. Not thread-safe, apart from the interrupt reads.
#pragma once

#include <platform/usb/UsbDescriptors.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class RunLoop;
}

namespace platform::usb {

class UsbDevice {
public:
    using InterruptHandler = std::function<void(const std::vector<std::uint8_t>& packet)>;

    virtual ~UsbDevice() = default;

    // {"idVendor", "idProduct", "locationID"} (numbers) and, where the device has one, "USB Serial Number".
    virtual Value properties() const = 0;
    virtual int configurationCount() const = 0;
    virtual std::optional<ConfigurationDescriptor> configuration(int index) const = 0;

    virtual int open() = 0;
    virtual void close() = 0;
    virtual int setConfiguration(std::uint8_t configurationValue) = 0;
    virtual int claimInterface(std::uint8_t interfaceNumber) = 0;
    virtual int releaseInterface(std::uint8_t interfaceNumber) = 0;
    virtual int setAlternateSetting(std::uint8_t interfaceNumber, std::uint8_t alternateSetting) = 0;
    // A bulk or interrupt transfer on the endpoint; `transferred` gets the bytes moved.
    virtual int transfer(std::uint8_t endpoint, std::uint8_t* data, std::size_t length, std::size_t& transferred,
        unsigned timeoutMs) = 0;
    // CLEAR_FEATURE(ENDPOINT_HALT) to the endpoint, and the host side's stall cleared.
    virtual int clearHalt(std::uint8_t endpoint) = 0;
    virtual int startInterruptReads(std::uint8_t endpoint, std::size_t length, RunLoop& loop, InterruptHandler handler) = 0;
    virtual void stopInterruptReads() = 0;
};

} // namespace platform::usb
