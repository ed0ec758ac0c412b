// Reads arbitrary bytes as an IEEE 1284 device ID: its command-set class and dummy-data size.
#include <netsetup/config-manager/CUSBDriverWrapper.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string id(reinterpret_cast<const char*>(data), size);
    id = id.substr(0, id.find('\0')).substr(0, CUSBDriverWrapper::kMaxDeviceIDLength);
    CUSBDriverWrapper::purseCmdSection(id.c_str());
    CUSBDriverWrapper::purseDDSSection(id.c_str());
    return 0;
}
