// Turns the work mode of the maker's Kelvo utility off in its preference file, at the dialog's start.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::string_view kelvoPreferencePath = "/Library/Preferences/Norvo/com.norvo.Kelvo.plist";

// 1 rewritten ("WorkMode" false, "InstallState" true, every other key kept); 0 skipped (system 10.9 or
// later, or a file that is missing or not writable); -3 the list cannot be written out; -4 the file
// cannot be replaced. Never raises.
std::int32_t kelvoStop();
