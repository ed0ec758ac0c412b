// The libusb back end of the USB layer.
#include <platform/usb/UsbBus.h>

#include <platform/core/RunLoop.h>

#include <libusb.h>

#include <atomic>
#include <thread>

namespace platform::usb {

namespace {

// One libusb context for the process, made on first use; none when USB cannot be reached.
libusb_context* context()
{
    // The initialiser runs once, even with several threads arriving together. A failed libusb_init
    // is remembered as null and not tried again.
    static libusb_context* shared = [] {
        libusb_context* made = nullptr;
        return libusb_init(&made) == 0 ? made : nullptr;
    }();
    return shared;
}

// Bus number in the top byte, then one nibble per port on the way to the device.
std::uint32_t locationOf(libusb_device* device)
{
    std::uint32_t location = std::uint32_t(libusb_get_bus_number(device)) << 24;
    std::uint8_t ports[8];
    int count = libusb_get_port_numbers(device, ports, sizeof ports);
    // Bus 1, port 2, then port 3 gives 0x01000000 | 2 << 20 | 3 << 16 = 0x01230000. Six nibbles
    // fill the 24 bits below the bus number, and a seventh would make the shift negative. A
    // negative count, libusb's error, leaves just the bus byte.
    for (int i = 0; i < count && i < 6; ++i)
        location |= std::uint32_t(ports[i] & 0x0F) << (20 - 4 * i);
    return location;
}

// Holds a reference on the libusb device for its whole life and a handle only between open() and
// close(). Without a handle, calls that need one answer LIBUSB_ERROR_NO_DEVICE.
class LibusbDevice final : public UsbDevice {
public:
    explicit LibusbDevice(libusb_device* device) : m_device(libusb_ref_device(device)) { }

    ~LibusbDevice() override
    {
        // Comes before the unref because it joins the reader thread, which still uses this object
        // and the open handle.
        close();
        libusb_unref_device(m_device);
    }

    Value properties() const override
    {
        libusb_device_descriptor descriptor {};
        libusb_get_device_descriptor(m_device, &descriptor);
        return Value::dictionary({
            { "idVendor", Value::integer(descriptor.idVendor) },
            { "idProduct", Value::integer(descriptor.idProduct) },
            { "locationID", Value::integer(locationOf(m_device)) },
        });
    }

    int configurationCount() const override
    {
        libusb_device_descriptor descriptor {};
        return libusb_get_device_descriptor(m_device, &descriptor) == 0 ? descriptor.bNumConfigurations : 0;
    }

    std::optional<ConfigurationDescriptor> configuration(int index) const override
    {
        libusb_config_descriptor* config = nullptr;
        // The range is checked before the cast to a byte, which would otherwise turn 256 into
        // index 0.
        if (index < 0 || index > 255 || libusb_get_config_descriptor(m_device, static_cast<std::uint8_t>(index), &config) != 0)
            return std::nullopt;
        ConfigurationDescriptor result;
        result.configurationValue = config->bConfigurationValue;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const auto& interface = config->interface[i];
            // Each alternate setting becomes an entry of its own, so an interface with two
            // settings appears twice under the same number.
            for (int a = 0; a < interface.num_altsetting; ++a) {
                const auto& setting = interface.altsetting[a];
                InterfaceDescriptor described { setting.bInterfaceNumber, setting.bAlternateSetting, setting.bInterfaceClass,
                    setting.bInterfaceSubClass, setting.bInterfaceProtocol, {} };
                for (int e = 0; e < setting.bNumEndpoints; ++e) {
                    const auto& endpoint = setting.endpoint[e];
                    // The low two bits of bmAttributes hold the transfer type, so 0x03 is
                    // interrupt. The cast relies on TransferType using the USB numbering.
                    described.endpoints.push_back({ endpoint.bEndpointAddress,
                        static_cast<TransferType>(endpoint.bmAttributes & 0x03), endpoint.wMaxPacketSize });
                }
                result.interfaces.push_back(std::move(described));
            }
        }
        // Everything needed has been copied by value, so the result keeps no pointer into the
        // freed descriptor.
        libusb_free_config_descriptor(config);
        return result;
    }

    int open() override
    {
        if (m_handle)
            return 0;
        int result = libusb_open(m_device, &m_handle);
        // Lets libusb detach a kernel driver when an interface is claimed and reattach it on
        // release. The result is ignored, so open() succeeds on platforms without this feature
        // too.
        if (result == 0)
            libusb_set_auto_detach_kernel_driver(m_handle, 1);
        return result;
    }

    void close() override
    {
        // The reader works on its own copy of the handle, so it must have ended before the handle
        // is closed.
        stopInterruptReads();
        if (m_handle)
            libusb_close(m_handle);
        m_handle = nullptr;
    }

    int setConfiguration(std::uint8_t value) override { return m_handle ? libusb_set_configuration(m_handle, value) : LIBUSB_ERROR_NO_DEVICE; }
    int claimInterface(std::uint8_t number) override { return m_handle ? libusb_claim_interface(m_handle, number) : LIBUSB_ERROR_NO_DEVICE; }
    int releaseInterface(std::uint8_t number) override { return m_handle ? libusb_release_interface(m_handle, number) : LIBUSB_ERROR_NO_DEVICE; }

    int setAlternateSetting(std::uint8_t number, std::uint8_t alternate) override
    {
        return m_handle ? libusb_set_interface_alt_setting(m_handle, number, alternate) : LIBUSB_ERROR_NO_DEVICE;
    }

    int transfer(std::uint8_t endpoint, std::uint8_t* data, std::size_t length, std::size_t& transferred, unsigned timeoutMs) override
    {
        transferred = 0;
        if (!m_handle)
            return LIBUSB_ERROR_NO_DEVICE;
        // libusb takes the length as an int, so a larger one is refused rather than cut short by
        // the cast.
        if (length > static_cast<std::size_t>(INT32_MAX))
            return LIBUSB_ERROR_INVALID_PARAM;
        int moved = 0;
        int result = isInterrupt(endpoint)
            ? libusb_interrupt_transfer(m_handle, endpoint, data, static_cast<int>(length), &moved, timeoutMs)
            : libusb_bulk_transfer(m_handle, endpoint, data, static_cast<int>(length), &moved, timeoutMs);
        // Set whatever the result, since a transfer that times out may already have moved some
        // bytes.
        transferred = moved > 0 ? static_cast<std::size_t>(moved) : 0;
        return result;
    }

    int clearHalt(std::uint8_t endpoint) override { return m_handle ? libusb_clear_halt(m_handle, endpoint) : LIBUSB_ERROR_NO_DEVICE; }

    int startInterruptReads(std::uint8_t endpoint, std::size_t length, RunLoop& loop, InterruptHandler handler) override
    {
        if (!m_handle)
            return LIBUSB_ERROR_NO_DEVICE;
        // Assigning to a thread that is still joinable would terminate the process. The flag is
        // cleared only after the join, or the old reader could miss its stop.
        stopInterruptReads();
        m_stop = false;
        auto target = loop.shared();
        auto* handle = m_handle;
        // Short waits so that a stop is seen soon; a packet is handed to the loop as it comes.
        m_reader = std::thread([this, handle, endpoint, length, target, handler = std::move(handler)] {
            std::vector<std::uint8_t> buffer(length);
            while (!m_stop) {
                int moved = 0;
                int result = libusb_interrupt_transfer(handle, endpoint, buffer.data(), static_cast<int>(buffer.size()), &moved, 200);
                // A time-out just leads back to the check of m_stop. Any other error ends the
                // thread, which stays joinable until the next stop.
                if (result == LIBUSB_ERROR_TIMEOUT)
                    continue;
                if (result != 0)
                    break;
                std::vector<std::uint8_t> packet(buffer.begin(), buffer.begin() + moved);
                // The packet is a copy because the next read reuses the buffer. Packets already
                // posted are not withdrawn by a stop, so the handler can still run afterwards.
                target->post([handler, packet] { handler(packet); });
            }
        });
        return 0;
    }

    // Blocks until the read in flight returns, normally within its 200 ms time-out. Does nothing
    // harmful when no reader was started, so close() can call it every time.
    void stopInterruptReads() override
    {
        m_stop = true;
        if (m_reader.joinable())
            m_reader.join();
    }

private:
    // Looks the address up in the configuration at index 0, reading the descriptors anew for each
    // transfer. The first match decides, and an address that is not found is treated as bulk.
    bool isInterrupt(std::uint8_t endpoint) const
    {
        auto config = configuration(0);
        if (!config)
            return false;
        for (const auto& interface : config->interfaces)
            for (const auto& described : interface.endpoints)
                if (described.address == endpoint)
                    return described.type == TransferType::Interrupt;
        return false;
    }

    libusb_device* m_device;
    libusb_device_handle* m_handle = nullptr;
    std::thread m_reader;
    // Written by the thread that starts or stops the reads and polled by the reader, hence atomic.
    std::atomic<bool> m_stop { false };
};

class LibusbBus final : public UsbBus {
public:
    // Makes new device objects on every call, so two listings give different objects for the same
    // device.
    std::vector<std::shared_ptr<UsbDevice>> devices() override
    {
        std::vector<std::shared_ptr<UsbDevice>> found;
        auto* shared = context();
        if (!shared)
            return found;
        libusb_device** list = nullptr;
        // A negative count reports an error, and the loop then adds nothing.
        ssize_t count = libusb_get_device_list(shared, &list);
        for (ssize_t i = 0; i < count; ++i)
            found.push_back(std::make_shared<LibusbDevice>(list[i]));
        // The 1 drops the list's own reference on each device. The wrappers took theirs on
        // construction, so their devices stay valid.
        if (list)
            libusb_free_device_list(list, 1);
        return found;
    }
};

} // namespace

std::shared_ptr<UsbBus> UsbBus::libusbBus()
{
    static auto bus = std::make_shared<LibusbBus>();
    return bus;
}

} // namespace platform::usb
