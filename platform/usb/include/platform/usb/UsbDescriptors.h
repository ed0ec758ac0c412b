// The parts of USB descriptors that callers choose interfaces and pipes by.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::usb {

enum class TransferType : std::uint8_t { Control = 0, Isochronous = 1, Bulk = 2, Interrupt = 3 };

struct Endpoint {
    std::uint8_t address = 0; // bit 7 set: in (device to host)
    TransferType type = TransferType::Bulk;
    std::uint16_t maxPacketSize = 0;
    bool isIn() const { return (address & 0x80) != 0; }
};

// One alternate setting of one interface.
struct InterfaceDescriptor {
    std::uint8_t interfaceNumber = 0;
    std::uint8_t alternateSetting = 0;
    std::uint8_t interfaceClass = 0;
    std::uint8_t interfaceSubClass = 0;
    std::uint8_t interfaceProtocol = 0;
    std::vector<Endpoint> endpoints;
};

struct ConfigurationDescriptor {
    std::uint8_t configurationValue = 0;
    // Every alternate setting of every interface, in descriptor order.
    std::vector<InterfaceDescriptor> interfaces;
};

} // namespace platform::usb
