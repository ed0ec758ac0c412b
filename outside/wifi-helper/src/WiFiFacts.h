// What the helper reads off an access point: the contract's security number, band, channel and signal.
#pragma once

#include <wifi-helper/KLSFAirPort.h>

#include <platform/system/NetworkManagerClient.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klsf {

// No contract number of its own: WPA3-only and other kinds no printer joins (the engine's "unknown").
inline constexpr std::int64_t securityOther = 7;

// The contract's security number of `point`. `wepKeyLength` is the length of the WEP key the computer
// keeps for it (0: none kept); it tells the key size of a WEP network.
std::int64_t securityMode(const platform::NetworkManagerClient::AccessPoint& point, std::size_t wepKeyLength);
bool is5GHz(std::uint32_t frequencyMHz);
// 0 for a frequency of no known channel.
int channelOf(std::uint32_t frequencyMHz);
// Signal strength in dBm from the service's percentage.
int rssiOf(std::uint8_t strengthPercent);
bool isAscii(const std::vector<std::uint8_t>& bytes);
bool isUtf8(const std::vector<std::uint8_t>& bytes);
// Overwrites a secret before its memory is given back.
void wipe(std::string& secret);

} // namespace klsf
