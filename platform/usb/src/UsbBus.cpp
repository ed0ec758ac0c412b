/*
 * Keeps one current bus for the process behind a mutex: the libusb bus fills the slot on first use
 * or when null is installed, and callers get a plain reference that holds no share in it.
 */
#include <platform/usb/UsbBus.h>

#include <mutex>

namespace platform::usb {

namespace {

std::mutex& installMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UsbBus>& installed()
{
    static std::shared_ptr<UsbBus> bus;
    return bus;
}

} // namespace

UsbBus& UsbBus::current()
{
    std::lock_guard guard(installMutex());
    if (!installed())
        installed() = libusbBus();
    return *installed();
}

void UsbBus::install(std::shared_ptr<UsbBus> bus)
{
    std::lock_guard guard(installMutex());
    installed() = bus ? std::move(bus) : libusbBus();
}

} // namespace platform::usb
