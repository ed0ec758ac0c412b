/*
 * Tests the libusb bus against whatever hardware is present, and the swapping of the current bus.
 * With no devices listed, the first test passes without checking anything.
 */
#include <platform/usb/UsbBus.h>

#include <gtest/gtest.h>

namespace {

class EmptyBus : public platform::usb::UsbBus {
public:
    std::vector<std::shared_ptr<platform::usb::UsbDevice>> devices() override { return {}; }
};

} // namespace

TEST(UsbBus, LibusbListsWhatThisMachineHas)
{
    // No device is needed: every listed one has its identifying properties and readable descriptors.
    for (const auto& device : platform::usb::UsbBus::libusbBus()->devices()) {
        auto properties = device->properties();
        EXPECT_TRUE(properties["idVendor"].isInteger());
        EXPECT_TRUE(properties["locationID"].isInteger());
        if (device->configurationCount() > 0) {
            EXPECT_TRUE(device->configuration(0));
        }
        // A negative index must be refused, even for a device without configurations.
        EXPECT_FALSE(device->configuration(-1));
    }
}

TEST(UsbBus, InstalledBusReplacesLibusb)
{
    auto empty = std::make_shared<EmptyBus>();
    platform::usb::UsbBus::install(empty);
    EXPECT_EQ(&platform::usb::UsbBus::current(), empty.get());
    // Null brings back the shared libusb bus, so EmptyBus does not stay installed for tests that
    // run later.
    platform::usb::UsbBus::install(nullptr);
    EXPECT_EQ(&platform::usb::UsbBus::current(), platform::usb::UsbBus::libusbBus().get());
}
