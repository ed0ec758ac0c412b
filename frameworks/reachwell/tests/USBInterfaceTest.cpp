/*
 * Runs USBInterface against a simulated bus, so matching, opening, pipe choice, transfers,
 * interrupts and closing are checked without hardware. A test installs a bus, fills its device
 * list, opens a transport and then compares its results with what the device recorded. Bulk reads
 * drain a queue filled by the test, bulk writes collect in a buffer, and control calls land in a
 * text log whose exact order is asserted. Interrupt packets travel through the run loop, so they
 * arrive only when the test runs it. The last test puts a scanner session on top of the transport.
 */
#include <reachwell/SCL2Scanner.h>
#include <reachwell/USBInterface.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>
#include <platform/usb/UsbBus.h>

#include <gtest/gtest.h>

#include <deque>

namespace {

using platform::usb::ConfigurationDescriptor;
using platform::usb::Endpoint;
using platform::usb::InterfaceDescriptor;
using platform::usb::TransferType;

// A device without hardware: descriptors from the test, bulk-in bytes from a queue, a log of calls.
class FakeDevice : public platform::usb::UsbDevice {
public:
    platform::Value props;
    ConfigurationDescriptor config;
    // While set, claiming an interface fails; setConfiguration clears it, which lets a test force
    // the configure-and-retry path.
    bool needsConfiguration = false;
    bool openFails = false;
    std::deque<std::uint8_t> bulkIn;
    std::vector<std::uint8_t> written;
    // Control calls in order, with numbers in decimal, so endpoint 0x84 shows up as 132. Bulk
    // transfers are not logged here.
    std::vector<std::string> calls;
    InterruptHandler interruptHandler;
    platform::RunLoop* interruptLoop = nullptr;

    platform::Value properties() const override { return props; }
    int configurationCount() const override { return 1; }
    std::optional<ConfigurationDescriptor> configuration(int index) const override
    {
        return index == 0 ? std::optional(config) : std::nullopt;
    }
    int open() override
    {
        calls.push_back("open");
        return openFails ? -1 : 0;
    }
    void close() override { calls.push_back("close"); }
    int setConfiguration(std::uint8_t value) override
    {
        calls.push_back("configure " + std::to_string(value));
        needsConfiguration = false;
        return 0;
    }
    int claimInterface(std::uint8_t number) override
    {
        calls.push_back("claim " + std::to_string(number));
        return needsConfiguration ? -1 : 0;
    }
    int releaseInterface(std::uint8_t number) override
    {
        calls.push_back("release " + std::to_string(number));
        return 0;
    }
    int setAlternateSetting(std::uint8_t number, std::uint8_t alternate) override
    {
        calls.push_back("alternate " + std::to_string(number) + "/" + std::to_string(alternate));
        return 0;
    }
    // Bit 0x80 of the endpoint address marks the direction into the host. A read that finds too
    // few bytes still returns 0 and reports the smaller count in `transferred`, so the caller has
    // to compare the counts itself. A write is always taken whole.
    int transfer(std::uint8_t endpoint, std::uint8_t* data, std::size_t length, std::size_t& transferred, unsigned) override
    {
        transferred = 0;
        if (endpoint & 0x80) {
            while (transferred < length && !bulkIn.empty()) {
                data[transferred++] = bulkIn.front();
                bulkIn.pop_front();
            }
            return 0;
        }
        written.insert(written.end(), data, data + length);
        transferred = length;
        return 0;
    }
    int clearHalt(std::uint8_t endpoint) override
    {
        calls.push_back("clear " + std::to_string(endpoint));
        return 0;
    }
    int startInterruptReads(std::uint8_t endpoint, std::size_t length, platform::RunLoop& loop, InterruptHandler handler) override
    {
        calls.push_back("interrupt " + std::to_string(endpoint) + " " + std::to_string(length));
        interruptLoop = &loop;
        interruptHandler = std::move(handler);
        return 0;
    }
    void stopInterruptReads() override
    {
        calls.push_back("stop interrupt");
        interruptHandler = nullptr;
    }

    // Needs an earlier startInterruptReads, which sets the loop. The handler is copied when the
    // packet is posted, so a stop between posting and delivery does not leave the posted call with
    // an empty handler.
    void interrupt(std::vector<std::uint8_t> packet)
    {
        auto handler = interruptHandler;
        interruptLoop->post([handler, packet] { handler(packet); });
    }
};

class FakeBus : public platform::usb::UsbBus {
public:
    std::vector<std::shared_ptr<platform::usb::UsbDevice>> list;
    std::vector<std::shared_ptr<platform::usb::UsbDevice>> devices() override { return list; }
};

// Installs a fresh bus for one test and takes it out again at the end. The tests declare it first,
// so the transport, declared later, is destroyed while the bus is still installed.
class ScopedBus {
public:
    ScopedBus() : bus(std::make_shared<FakeBus>()) { platform::usb::UsbBus::install(bus); }
    ~ScopedBus() { platform::usb::UsbBus::install(nullptr); }
    std::shared_ptr<FakeBus> bus;
};

InterfaceDescriptor vendorInterface(std::uint8_t number, std::uint8_t alternate, std::vector<Endpoint> endpoints)
{
    return { number, alternate, 0xFF, 0x01, 0xFF, std::move(endpoints) };
}

// A device with a printer interface 0 and a vendor interface 1. The vendor one has bulk in 0x82,
// bulk out 0x03 and interrupt in 0x84 with 8-byte packets; the expected pipes and call logs below
// follow from these numbers.
std::shared_ptr<FakeDevice> scanner(std::int64_t vendor, std::int64_t product, std::int64_t location)
{
    auto device = std::make_shared<FakeDevice>();
    device->props = platform::Value::dictionary({ { "idVendor", platform::Value::integer(vendor) },
        { "idProduct", platform::Value::integer(product) }, { "locationID", platform::Value::integer(location) } });
    device->config.configurationValue = 1;
    device->config.interfaces = {
        { 0, 0, 0x07, 0x01, 0x02, { { 0x01, TransferType::Bulk, 512 } } }, // a printer interface, not ours
        vendorInterface(1, 0, { { 0x82, TransferType::Bulk, 512 }, { 0x03, TransferType::Bulk, 512 }, { 0x84, TransferType::Interrupt, 8 } }),
    };
    return device;
}

} // namespace

TEST(USBInterface, MatchesDevicesByTheirProperties)
{
    ScopedBus usb;
    usb.bus->list = { scanner(0x1234, 0x0101, 0x14100000), scanner(0x1234, 0x0202, 0x14200000), scanner(0x9999, 0x0101, 0x14300000) };
    auto byProduct = USBInterface::devicesMatchProperty(platform::Value::dictionary({
        { "idVendor", platform::Value::integer(0x1234) }, { "idProduct", platform::Value::integer(0x0101) } }));
    ASSERT_EQ(byProduct.size(), 1u);
    EXPECT_EQ(byProduct.at(0)["locationID"].toInteger(), 0x14100000);
    // Only the given keys have to match: the vendor alone fits two of the three devices, and an
    // empty dictionary fits all of them.
    EXPECT_EQ(USBInterface::devicesMatchProperty(platform::Value::dictionary({ { "idVendor", platform::Value::integer(0x1234) } })).size(), 2u);
    EXPECT_EQ(USBInterface::devicesMatchProperty(platform::Value::dictionary()).size(), 3u);
}

TEST(USBInterface, OpensTheVendorInterfaceAndItsPipes)
{
    ScopedBus usb;
    auto device = scanner(0x1234, 0x0101, 0x14100000);
    usb.bus->list = { device };
    USBInterface transport;
    ASSERT_EQ(transport.openWithProductID(0x0101, 0x1234), 0);
    EXPECT_EQ(transport.bulkInPipe(), 0x82);
    EXPECT_EQ(transport.bulkOutPipe(), 0x03);
    EXPECT_EQ(transport.interruptInPipe(), 0x84);
    EXPECT_TRUE(transport.supportsInterrupt());
    EXPECT_EQ(transport.locationID(), 0x14100000);
    EXPECT_EQ(transport.vendorID(), 0x1234);
    // Interface 0 is never claimed because it is not a vendor interface. Opening also starts the
    // interrupt reads, on endpoint 132 (0x84) with its packet size of 8.
    EXPECT_EQ(device->calls, (std::vector<std::string> { "open", "claim 1", "interrupt 132 8" }));

    const std::uint8_t request[] = { 0x1C, 0x59 };
    EXPECT_EQ(transport.write(request, 2), 0);
    EXPECT_EQ(device->written, (std::vector<std::uint8_t> { 0x1C, 0x59 }));
    // Three bytes for two reads of two: the first takes 0x06 and 0x07, the second gets only 0x08,
    // and such a short read counts as an error.
    device->bulkIn = { 0x06, 0x07, 0x08 };
    std::uint8_t answer[2] = {};
    EXPECT_EQ(transport.read(answer, 2), 0);
    EXPECT_EQ(answer[1], 0x07);
    EXPECT_EQ(transport.read(answer, 2), USBInterface::ErrorRead); // one byte left

    device->calls.clear();
    transport.close();
    // Interrupt reads stop before the pipes are cleared, and the interface is released before the
    // device closes. 132, 130 and 3 are the pipes 0x84, 0x82 and 0x03.
    EXPECT_EQ(device->calls, (std::vector<std::string> { "stop interrupt", "clear 132", "clear 130", "clear 3", "release 1", "close" }));
    EXPECT_FALSE(transport.ioService());
}

TEST(USBInterface, InterruptPacketsBecomeNotifications)
{
    ScopedBus usb;
    auto device = scanner(0x1234, 0x0101, 1);
    usb.bus->list = { device };
    USBInterface transport;
    ASSERT_EQ(transport.openWithLocationID(1), 0);
    std::vector<platform::Value> events;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observes with the transport's identity as the sender, so the events are tied to this
    // transport.
    auto token = center.addObserver(USBInterface::didReceiveInterruptEventNotification, transport.identity(),
        [&](const platform::Notification& note) { events.push_back(note.userInfo); });
    device->interrupt({ 0x21, 0x03, 0, 0, 0, 0, 0, 0 });
    // A packet of one byte has no mode byte, and the mode is then reported as 0.
    device->interrupt({ 0x22 });
    // The packets are only posted so far; running the loop delivers them, and the observer must
    // stay registered until then.
    platform::RunLoop::current().runUntilIdle();
    center.removeObserver(token);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["request"].toInteger(), 0x21);
    EXPECT_EQ(events[0]["mode"].toInteger(), 3);
    EXPECT_EQ(events[1]["mode"].toInteger(), 0);
}

TEST(USBInterface, ConfiguresTheDeviceWhenNoInterfaceOpens)
{
    ScopedBus usb;
    auto device = scanner(0x1234, 0x0101, 1);
    device->needsConfiguration = true;
    usb.bus->list = { device };
    USBInterface transport;
    ASSERT_EQ(transport.openWithLocationID(1), 0);
    // The first claim fails, the configuration value 1 from the descriptor is set, and the second
    // claim succeeds.
    EXPECT_EQ(device->calls, (std::vector<std::string> { "open", "claim 1", "configure 1", "claim 1", "interrupt 132 8" }));
}

TEST(USBInterface, PipesOfAlternateSettingOne)
{
    ScopedBus usb;
    auto device = scanner(0x1234, 0x0101, 1);
    // Setting 0 of the interface has no endpoints, so the pipes can only come from setting 1,
    // which has to be selected on the device. Without an interrupt endpoint, no interrupt reads
    // start.
    device->config.interfaces = {
        vendorInterface(0, 0, {}),
        vendorInterface(0, 1, { { 0x81, TransferType::Bulk, 512 }, { 0x02, TransferType::Bulk, 512 } }),
    };
    usb.bus->list = { device };
    USBInterface transport;
    ASSERT_EQ(transport.openWithLocationID(1), 0);
    EXPECT_EQ(transport.bulkInPipe(), 0x81);
    EXPECT_EQ(transport.bulkOutPipe(), 0x02);
    EXPECT_FALSE(transport.supportsInterrupt());
    EXPECT_EQ(device->calls, (std::vector<std::string> { "open", "claim 0", "alternate 0/1", "alternate 0/1" }));
}

TEST(USBInterface, MatchingDevicesTakenUntilOneFails)
{
    ScopedBus usb;
    auto first = scanner(0x1234, 0x0101, 1);
    auto second = scanner(0x1234, 0x0101, 2);
    auto broken = scanner(0x1234, 0x0101, 3);
    auto never = scanner(0x1234, 0x0101, 4);
    broken->openFails = true;
    usb.bus->list = { first, second, broken, never };
    USBInterface transport;
    ASSERT_EQ(transport.openWithProductID(0x0101, 0x1234), 0);
    // Each match that opens replaces the one before: device 2 takes over from device 1, which gets
    // closed. Device 3 fails to open, which ends the search with device 2 kept and device 4 never
    // touched.
    EXPECT_EQ(transport.locationID(), 2);
    EXPECT_EQ(first->calls.back(), "close");
    EXPECT_TRUE(never->calls.empty());
}

TEST(USBInterface, WithoutDeviceOrInterface)
{
    ScopedBus usb;
    auto printer = scanner(0x1234, 0x0101, 1);
    printer->config.interfaces.pop_back(); // no vendor interface
    usb.bus->list = { printer };
    USBInterface transport;
    // A device without a vendor interface and a location without a device give the same error.
    EXPECT_EQ(transport.openWithLocationID(1), USBInterface::ErrorNoInterface);
    EXPECT_EQ(transport.openWithLocationID(9), USBInterface::ErrorNoInterface);
    std::uint8_t byte = 0;
    // With nothing open, each call reports its own error code instead of reaching a device, and
    // the product ID is empty.
    EXPECT_EQ(transport.read(&byte, 1), USBInterface::ErrorNoInterface);
    EXPECT_EQ(transport.write(&byte, 1), USBInterface::ErrorWrite);
    EXPECT_EQ(transport.clearPipe(0x82), USBInterface::ErrorClearPipe);
    EXPECT_EQ(transport.registerInterruptEventHandler(), USBInterface::ErrorNoInterface);
    EXPECT_EQ(transport.productID(), std::nullopt);
}

TEST(USBInterface, CarriesAScannerSession)
{
    ScopedBus usb;
    auto device = scanner(0x1234, 0x0101, 1);
    usb.bus->list = { device };
    auto transport = std::make_shared<USBInterface>();
    ASSERT_EQ(transport->openWithLocationID(1), 0);
    SCL2Scanner session(transport);
    // One queued byte answers the first sequence. The second finds the queue empty, so its read
    // comes up short and the session reports a read error.
    device->bulkIn = { 0x06 };
    EXPECT_EQ(session.setSequence(SCL2Scanner::SequenceControl), SCL2Scanner::Success);
    EXPECT_EQ(device->written, (std::vector<std::uint8_t> { 0x1C, 0x58 }));
    EXPECT_EQ(session.setSequence(SCL2Scanner::SequenceInquiry), SCL2Scanner::ErrorRead); // "FIN " unanswered
}
