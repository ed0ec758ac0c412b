// The scanner transport over the bulk pipes of a scanner's vendor-specific USB interface (class and
// protocol 0xFF), with its interrupt pipe's events posted as USBNotificationDidReceiveInterruptEvent
// {"request": first byte, "mode": second byte} (object: identity()) on the opening thread's run loop.
//
// Errors: -19 a read that did not bring exactly the bytes asked for, -20 a write that failed or had no
// interface, -23 no device or interface, -24 clearing a pipe without interface. Transfers wait up to
// 300 seconds.
#pragma once

#include <reachwell/SCL2Transport.h>

#include <platform/core/Value.h>
#include <platform/usb/UsbDevice.h>

#include <cstdint>
#include <memory>
#include <optional>

class USBInterface : public SCL2Transport {
public:
    static constexpr unsigned transferTimeoutMs = 300'000;
    static constexpr std::size_t interruptPacketSize = 8;
    static constexpr const char* didReceiveInterruptEventNotification = "USBNotificationDidReceiveInterruptEvent";
    enum Error { ErrorRead = -19, ErrorWrite = -20, ErrorNoInterface = -23, ErrorClearPipe = -24 };

    USBInterface();
    ~USBInterface() override;
    USBInterface(const USBInterface&) = delete;
    USBInterface& operator=(const USBInterface&) = delete;

    // The property dictionaries of the devices whose properties hold every entry of `matching`.
    static platform::Value devicesMatchProperty(const platform::Value& matching);

    int openWithLocationID(std::uint32_t locationID);
    int openWithProductID(std::uint16_t productID, std::uint16_t vendorID);
    // Opens the vendor interfaces of the matching devices in turn, until one device fails; the interface
    // opened last is kept. 0, or -23 when none was opened.
    int openWithProperty(const platform::Value& matching);
    void close();

    int read(std::uint8_t* buffer, std::size_t length) override;
    int write(const std::uint8_t* bytes, std::size_t length) override;

    std::optional<std::int64_t> productID() const { return property("idProduct"); }
    std::optional<std::int64_t> vendorID() const { return property("idVendor"); }
    std::optional<std::int64_t> locationID() const { return property("locationID"); }
    bool supportsInterrupt() const { return m_interruptIn != 0; }
    std::uint8_t bulkInPipe() const { return m_bulkIn; }
    std::uint8_t bulkOutPipe() const { return m_bulkOut; }
    std::uint8_t interruptInPipe() const { return m_interruptIn; }

    // `pipe` is an endpoint address; 0 names no pipe.
    int clearPipe(std::uint8_t pipe);
    int clearAllPipes();
    int registerInterruptEventHandler();
    void unregisterInterruptEventHandler();

    const std::shared_ptr<platform::usb::UsbDevice>& ioService() const { return m_ioService; }
    void setIoService(std::shared_ptr<platform::usb::UsbDevice> service) { m_ioService = std::move(service); }
    const platform::Value& identity() const { return m_identity; }

private:
    bool openDevice(const std::shared_ptr<platform::usb::UsbDevice>& device);
    bool openInterfaces(const std::shared_ptr<platform::usb::UsbDevice>& device, const platform::usb::ConfigurationDescriptor& config);
    bool openInterface(const std::shared_ptr<platform::usb::UsbDevice>& device, const platform::usb::ConfigurationDescriptor& config,
        const platform::usb::InterfaceDescriptor& interface);
    void releaseKept(const std::shared_ptr<platform::usb::UsbDevice>& next);
    std::optional<std::int64_t> property(const char* key) const;

    std::shared_ptr<platform::usb::UsbDevice> m_ioService;
    std::optional<std::uint8_t> m_interfaceNumber;
    std::uint8_t m_bulkIn = 0;
    std::uint8_t m_bulkOut = 0;
    std::uint8_t m_interruptIn = 0;
    bool m_interruptRegistered = false;
    platform::Value m_identity;
};
