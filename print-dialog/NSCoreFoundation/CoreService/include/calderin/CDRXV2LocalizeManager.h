// Captions and tool hints of the current language, asked of the driver data manager (message 3600
// through the bridge) each time: nothing is cached. A lookup writes only the texts asked for and only
// those the driver data manager returned. Every operation answers 0 or -50. Main thread only.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDRXV2NVIJDataManager;
class CDRXV2SegmentedControl;
class CDRXV2TabView;

namespace platform::ui {
class SegmentedControl;
class TabViewItem;
}

class CDRXV2LocalizeManager : public CDRXV2SettingsHelper {
public:
    // Flags of the extra characters of a nib title.
    static constexpr std::uint64_t kAppendColon = 1;
    static constexpr std::uint64_t kPrefixCharacters = 2;
    static constexpr std::uint64_t kSuffixCharacters = 4;

    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // GetLocalizedStringMethod. A null choice asks for the option's own caption.
    OSStatus getLocalizeStringByPPDOption(
        std::string_view key, const std::string* choice, std::string* outString, std::string* outHelp);
    OSStatus getLocalizeStringByPPDOption(std::string_view key, const std::string* choice,
        const platform::Value& conditionInfo, std::string* outString, std::string* outHelp);
    OSStatus getLocalizeStringByDataID(DataID dataID, std::int64_t value, std::string* outString, std::string* outHelp);
    OSStatus getLocalizeStringByDataID(DataID dataID, std::int64_t value, const platform::Value& conditionInfo,
        std::string* outString, std::string* outHelp);
    OSStatus getLocalizeTitleStringByDataID(DataID dataID, std::string* outString, std::string* outHelp);
    OSStatus getLocalizeTitleStringByPPDOption(std::string_view key, std::string* outString, std::string* outHelp);
    OSStatus getLocalizeCurrrentDataStringByDataID(DataID dataID, std::string* outString, std::string* outHelp);
    OSStatus getLocalizeCurrrentChoiceStringByPPDOption(
        std::string_view key, std::string* outString, std::string* outHelp);
    // Types 1 and 4: the option's own caption; 2: the caption of its current choice.
    OSStatus getLocalizeStringWithType(std::int32_t type, std::string_view key, std::string& outString);
    // Type 3: a localize key.
    OSStatus getLocalizeStringWithType(std::int32_t type, std::uint64_t localizeKey, std::string& outString);
    // PrQualLK, PrPassLK and the three PrLoc keys; a PrLoc key whose condition does not hold leaves the
    // caption as it was and succeeds. Any other key fails.
    OSStatus getLocalzieKeyLocalizeString(std::uint64_t localizeKey, std::string& outTitle);

    // The texts of a nib title: a PPD option key, or a key, "." and a choice ("MAX"/"MIN": the largest
    // or smallest of all values of the option), with an optional ":" and extra characters in brackets.
    OSStatus getLocalizeStringWithTitle(std::string_view title, std::string* outString, std::string* outHelp);

    // Tab and segment labels are a PPD option key, "." and a choice, both non-empty; each becomes the
    // caption of that choice. An item whose label does not give one keeps its label; both walks answer 0.
    OSStatus localizeNSTabViewString(CDRXV2TabView* tabView);
    OSStatus localizeNSSegmentedControlString(CDRXV2SegmentedControl* segmentedControl);
    OSStatus getNSTabViewLocalizeString(const platform::ui::TabViewItem& item, std::string& outLabel);
    OSStatus getNSSegmentedControlLocalizeString(
        platform::ui::SegmentedControl& control, std::int64_t segment, std::string& outLabel);

    // AdditionalCharactersMethod
    OSStatus getLocalizeTitle(std::string_view title, std::string& outLocalizeTitle,
        std::optional<std::string>& outAdditionalCharacters, std::uint64_t& outFormatType);
    OSStatus addString(
        std::string& inOutString, const std::optional<std::string>& additionalCharacters, std::uint64_t formatType);

private:
    CDRXV2NVIJDataManager& bridge() const;
    OSStatus getChoiceCaptionOfLabel(std::string_view label, std::string& outCaption);
};
