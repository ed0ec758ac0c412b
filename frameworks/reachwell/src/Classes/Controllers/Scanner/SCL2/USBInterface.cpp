#include <reachwell/USBInterface.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>
#include <platform/usb/UsbBus.h>

namespace {

constexpr std::uint8_t vendorSpecific = 0xFF;

class InterfaceIdentity : public platform::Object {
};

bool matches(const platform::Value& properties, const platform::Value& matching)
{
    for (const auto& key : matching.keys()) {
        auto wanted = matching[key];
        auto present = properties[key];
        bool equal = wanted.isNumber() && present.isNumber() ? wanted.toInteger() == present.toInteger() : wanted == present;
        if (!equal)
            return false;
    }
    return true;
}

std::vector<std::shared_ptr<platform::usb::UsbDevice>> matchingDevices(const platform::Value& matching)
{
    std::vector<std::shared_ptr<platform::usb::UsbDevice>> found;
    for (auto& device : platform::usb::UsbBus::current().devices())
        if (matches(device->properties(), matching))
            found.push_back(device);
    return found;
}

} // namespace

USBInterface::USBInterface()
    : m_identity(platform::Value::opaque(platform::Ref<platform::Object>::adopt(new InterfaceIdentity)))
{
}

USBInterface::~USBInterface()
{
    close();
}

platform::Value USBInterface::devicesMatchProperty(const platform::Value& matching)
{
    auto list = platform::Value::array();
    for (auto& device : matchingDevices(matching))
        list.append(device->properties());
    return list;
}

int USBInterface::openWithLocationID(std::uint32_t locationID)
{
    return openWithProperty(platform::Value::dictionary({ { "locationID", platform::Value::integer(locationID) } }));
}

int USBInterface::openWithProductID(std::uint16_t productID, std::uint16_t vendorID)
{
    return openWithProperty(platform::Value::dictionary({
        { "idProduct", platform::Value::integer(productID) },
        { "idVendor", platform::Value::integer(vendorID) },
    }));
}

int USBInterface::openWithProperty(const platform::Value& matching)
{
    close();
    for (auto& device : matchingDevices(matching))
        if (!openDevice(device))
            break;
    if (!m_ioService || !m_interfaceNumber)
        return ErrorNoInterface;
    if (m_interruptIn)
        registerInterruptEventHandler();
    return 0;
}

bool USBInterface::openDevice(const std::shared_ptr<platform::usb::UsbDevice>& device)
{
    if (device->open() != 0)
        return false;
    bool opened = false;
    if (device->configurationCount() >= 1) {
        if (auto config = device->configuration(0)) {
            opened = openInterfaces(device, *config);
            if (!opened && device->setConfiguration(config->configurationValue) == 0)
                opened = openInterfaces(device, *config);
        }
    }
    // A device none of whose interfaces is kept is not held open.
    if (!opened && m_ioService != device)
        device->close();
    return opened;
}

bool USBInterface::openInterfaces(const std::shared_ptr<platform::usb::UsbDevice>& device, const platform::usb::ConfigurationDescriptor& config)
{
    bool opened = false;
    for (const auto& interface : config.interfaces) {
        if (interface.interfaceClass == vendorSpecific && interface.interfaceProtocol == vendorSpecific
            && openInterface(device, config, interface))
            opened = true;
    }
    return opened;
}

void USBInterface::releaseKept(const std::shared_ptr<platform::usb::UsbDevice>& next)
{
    if (!m_ioService)
        return;
    unregisterInterruptEventHandler();
    if (m_interfaceNumber)
        m_ioService->releaseInterface(*m_interfaceNumber);
    if (m_ioService != next)
        m_ioService->close();
    m_ioService.reset();
    m_interfaceNumber.reset();
    m_bulkIn = m_bulkOut = m_interruptIn = 0;
}

bool USBInterface::openInterface(const std::shared_ptr<platform::usb::UsbDevice>& device,
    const platform::usb::ConfigurationDescriptor& config, const platform::usb::InterfaceDescriptor& interface)
{
    bool sameInterface = m_ioService == device && m_interfaceNumber == interface.interfaceNumber;
    if (!sameInterface && device->claimInterface(interface.interfaceNumber) != 0)
        return false;
    auto endpoints = interface.endpoints;
    if (interface.alternateSetting != 0)
        device->setAlternateSetting(interface.interfaceNumber, interface.alternateSetting);
    if (endpoints.empty()) {
        // Some scanners put their pipes in alternate setting 1 only.
        device->setAlternateSetting(interface.interfaceNumber, 1);
        for (const auto& alternate : config.interfaces)
            if (alternate.interfaceNumber == interface.interfaceNumber && alternate.alternateSetting == 1)
                endpoints = alternate.endpoints;
    }
    if (!sameInterface)
        releaseKept(device);
    m_ioService = device;
    m_interfaceNumber = interface.interfaceNumber;
    m_bulkIn = m_bulkOut = m_interruptIn = 0;
    for (const auto& endpoint : endpoints) {
        if (endpoint.type == platform::usb::TransferType::Interrupt && endpoint.isIn())
            m_interruptIn = endpoint.address;
        else if (endpoint.type == platform::usb::TransferType::Bulk && endpoint.isIn())
            m_bulkIn = endpoint.address;
        else if (endpoint.type == platform::usb::TransferType::Bulk)
            m_bulkOut = endpoint.address;
    }
    return true;
}

int USBInterface::registerInterruptEventHandler()
{
    if (!m_ioService || !m_interruptIn)
        return ErrorNoInterface;
    unregisterInterruptEventHandler();
    auto identity = m_identity;
    int result = m_ioService->startInterruptReads(m_interruptIn, interruptPacketSize, platform::RunLoop::current(),
        [identity](const std::vector<std::uint8_t>& packet) {
            auto info = platform::Value::dictionary({
                { "request", platform::Value::integer(packet.size() > 0 ? packet[0] : 0) },
                { "mode", platform::Value::integer(packet.size() > 1 ? packet[1] : 0) },
            });
            platform::NotificationCenter::defaultCenter().post(didReceiveInterruptEventNotification, identity, info);
        });
    m_interruptRegistered = result == 0;
    return result;
}

void USBInterface::unregisterInterruptEventHandler()
{
    if (m_interruptRegistered && m_ioService)
        m_ioService->stopInterruptReads();
    m_interruptRegistered = false;
}

int USBInterface::read(std::uint8_t* buffer, std::size_t length)
{
    if (!m_ioService || !m_interfaceNumber || !m_bulkIn)
        return ErrorNoInterface;
    std::size_t moved = 0;
    if (m_ioService->transfer(m_bulkIn, buffer, length, moved, transferTimeoutMs) != 0 || moved != length)
        return ErrorRead;
    return 0;
}

int USBInterface::write(const std::uint8_t* bytes, std::size_t length)
{
    if (!m_ioService || !m_interfaceNumber || !m_bulkOut)
        return ErrorWrite;
    std::vector<std::uint8_t> copy(bytes, bytes + length);
    std::size_t moved = 0;
    if (m_ioService->transfer(m_bulkOut, copy.data(), copy.size(), moved, transferTimeoutMs) != 0 || moved != length)
        return ErrorWrite;
    return 0;
}

int USBInterface::clearPipe(std::uint8_t pipe)
{
    if (!m_ioService || !m_interfaceNumber)
        return ErrorClearPipe;
    if (pipe == 0)
        return 0;
    return m_ioService->clearHalt(pipe) == 0 ? 0 : ErrorClearPipe;
}

int USBInterface::clearAllPipes()
{
    int result = 0;
    for (auto pipe : { m_interruptIn, m_bulkIn, m_bulkOut })
        if (int cleared = clearPipe(pipe))
            result = cleared;
    return result;
}

void USBInterface::close()
{
    if (!m_ioService)
        return;
    unregisterInterruptEventHandler();
    clearAllPipes();
    releaseKept(nullptr);
}

std::optional<std::int64_t> USBInterface::property(const char* key) const
{
    if (!m_ioService)
        return std::nullopt;
    auto value = m_ioService->properties()[key];
    if (!value.isNumber())
        return std::nullopt;
    return value.toInteger();
}
