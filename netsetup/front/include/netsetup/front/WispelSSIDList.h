// The merged list of Wi-Fi networks in range that the SSID-list task keeps while it scans repeatedly: a
// network stays 30 s after the scan that last saw it.
#pragma once

#include <platform/core/Value.h>

// Merges one scan (an array of network dictionaries) seen at `now` (seconds) into `merged`: an entry of
// the same "SSID" and band replaces the first such entry, others are appended, and entries last seen
// more than 30 s before `now` go. Entries without a text "SSID" are skipped. Returns whether a network
// came or went.
bool WispelMergeSSIDList(platform::Value& merged, const platform::Value& scan, double now);

// The merged entries as a reply carries them: copies without the time stamp.
platform::Value WispelSSIDListForReply(const platform::Value& merged);
