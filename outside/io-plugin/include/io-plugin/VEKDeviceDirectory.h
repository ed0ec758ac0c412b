// Where the stand-in plug-in finds devices: the simulated printers named in $VEKP_DEVICES
// ("127.0.0.1:6001;127.0.0.1:6002"), each asked to describe itself over the wire protocol.
#pragma once

#include <platform/core/Value.h>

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

// The address data the plug-in hands out for a device ("vekp://127.0.0.1:6001").
platform::Value addressData(const std::string& endpoint);

} // namespace vekplugin
