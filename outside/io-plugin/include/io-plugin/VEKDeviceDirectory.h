// Where the stand-in plug-in finds devices: the simulated printers named in $VEKP_DEVICES
// ("127.0.0.1:6001;127.0.0.1:6002"), each asked to describe itself over the wire protocol.
#pragma once

#include <platform/core/Value.h>

#include <chrono>
#include <string>
#include <vector>

namespace vekplugin {

struct DeviceRecord {
    std::string endpoint; // "127.0.0.1:6001"
    platform::Value printerInfo; // info dictionary in the keys of the discovery results
    platform::Value scannerInfo; // null unless the device also scans
    bool isUSB = false;
};

// Asks every listed device once; devices that do not answer are left out.
std::vector<DeviceRecord> probeDevices();

// The printers of the local network: a search broadcast on every network interface that has a broadcast
// address, answered by each printer that hears it (io-plugin/VEKWire.h), gathered for `limit`. The
// stand-in searches only a network of a test's own (a network namespace other than the machine's), where
// its simulated printers live: on the machine's own network it finds nothing and sends nothing.
std::vector<DeviceRecord> searchLocalNetwork(std::chrono::milliseconds limit);

// The address data the plug-in hands out for a device ("vekp://127.0.0.1:6001").
platform::Value addressData(const std::string& endpoint);

} // namespace vekplugin
