// Static text fields whose text the localize manager composes at each refresh: for a localize key, for
// the current print quality, or for the weaving mode.
#pragma once

#include <calderin/CDRXV2TextField.h>

#include <cstdint>
#include <string>

class CDRXV2LocalizeKeyTextField : public CDRXV2TextField {
public:
    void setLocalizeKeyDataID(std::uint64_t key) { mLocalizeKeyDataID = key; }
    std::uint64_t getLocalizeKeyDataID() const { return mLocalizeKeyDataID; }
    // The state of the allowed values, then the composed text as the title.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The text of the localize key; fails when the localize manager has none.
    virtual OSStatus getLocalizeString(std::string& outString);

private:
    std::uint64_t mLocalizeKeyDataID = 0;
};

// The caption of the current print quality ("Qual").
class CDRXV2PrintQualityLocalizeTextField : public CDRXV2LocalizeKeyTextField {
public:
    OSStatus getLocalizeString(std::string& outString) override;
};

// The weaving mode: "NVIJUI_Weav_2" when "Weav" and "FWea" are 1, "NVIJUI_Weav_1" when only "Weav" is (a
// missing "FWea" counts as 0), "NVIJUI_Weav_0" otherwise.
class CDRXV2FibrolatchLocalizeTextField : public CDRXV2LocalizeKeyTextField {
public:
    OSStatus getLocalizeString(std::string& outString) override;
};
