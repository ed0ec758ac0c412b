// Captions of PPD options and of their current choices.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2LocalizeManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;
    // Type 1 the option's title, type 2 the title of its current choice; -50 when there is none.
    OSStatus getLocalizeStringWithType(std::int32_t type, std::string_view key, std::string& out);
};
