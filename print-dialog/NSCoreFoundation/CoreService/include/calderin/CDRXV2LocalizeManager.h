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

class CDRXV2Control;
class CDRXV2ControlMenu;
class CDRXV2Matrix;
class CDRXV2Menu;
class CDRXV2NVIJDataManager;
class CDRXV2SegmentedControl;
class CDRXV2TabView;

namespace platform {
class Object;
}
namespace platform::ui {
class MatrixCell;
class MenuItem;
class SegmentedControl;
class TabViewItem;
}

class CDRXV2LocalizeManager : public CDRXV2SettingsHelper {
public:
    // Flags of the extra characters of a nib title.
    static constexpr std::uint64_t kAppendColon = 1;
    static constexpr std::uint64_t kPrefixCharacters = 2;
    static constexpr std::uint64_t kSuffixCharacters = 4;

    // What localizeString() writes into: a control wrapper, its menu wrapper, a matrix, a tab view and a
    // segmented control wrapper.
    static constexpr std::int32_t kLocalizeKindControl = 5;
    static constexpr std::int32_t kLocalizeKindMenu = 6;
    static constexpr std::int32_t kLocalizeKindMatrix = 7;
    static constexpr std::int32_t kLocalizeKindTabView = 8;
    static constexpr std::int32_t kLocalizeKindSegmentedControl = 9;

    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // ControlLocalizeMethod: captions and tool hints written into the nib objects. -50 for another kind
    // or an object of the wrong class.
    OSStatus localizeString(std::int32_t kind, platform::Object* keyParam);
    // The texts of the control (tool-tip key, else title key, else the bound setting's own caption);
    // -50 when none gives them. A caption found becomes the title; the tool tip becomes the tool hint
    // (none clears it), unless the control asked for its tool tips to go.
    OSStatus localizeNSControlString(CDRXV2Control* control);
    // Every item of `menu` (the control's own menu wrapper when none), sub menus included, by the value
    // of its tag for the setting of the control owning `controlMenu`. An item without a caption keeps
    // its title; the walk answers 0.
    OSStatus localizeNSMenuString(CDRXV2ControlMenu* controlMenu, CDRXV2Menu* menu);
    // The same with the choice of each item taken from `tagConversionTable` (tag text -> choice text)
    // for the PPD option of the control's setting; sub menus are walked without the table.
    OSStatus localizeNSMenuString(
        CDRXV2ControlMenu* controlMenu, const platform::Value& tagConversionTable, CDRXV2Menu* menu);
    // Every cell by its tag's value for the matrix's setting; a cell without a caption keeps its title.
    OSStatus localizeNSMatrixString(CDRXV2Matrix* matrix);
    OSStatus localizeNSCellString(CDRXV2Matrix* matrix, platform::ui::MatrixCell* cell);

    // GetNSControlLocalizedStringMethod. A text left empty was not found.
    OSStatus getNSControlLocalizeString(
        CDRXV2Control* control, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp);
    OSStatus getNSControlLocalizeStringWithControlTitle(
        CDRXV2Control* control, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp);
    // The option's tool hint only; the caption found is the empty text.
    OSStatus getNSControlLocalizeStringWithControlToolTip(
        CDRXV2Control* control, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp);
    OSStatus getNSMenuLocalizeString(CDRXV2ControlMenu* controlMenu, const platform::ui::MenuItem& item,
        std::optional<std::string>* outTitle, std::optional<std::string>* outHelp);
    OSStatus getNSMenuLocalizeString(CDRXV2ControlMenu* controlMenu, const platform::ui::MenuItem& item,
        const platform::Value& tagConversionTable, std::optional<std::string>* outTitle,
        std::optional<std::string>* outHelp);
    OSStatus getNSCellLocalizeString(CDRXV2Matrix* matrix, const platform::ui::MatrixCell& cell,
        std::optional<std::string>* outTitle, std::optional<std::string>* outHelp);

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
    // One lookup into optional places: a text the driver data manager did not give (or gave empty) is
    // left unset.
    void lookUp(std::string_view key, const std::string* choice, std::optional<std::string>* outTitle,
        std::optional<std::string>* outHelp);
    OSStatus localizeMenuItems(CDRXV2ControlMenu* controlMenu, CDRXV2Menu& menu, const platform::Value* tagConversionTable);
    OSStatus getChoiceCaptionOfLabel(std::string_view label, std::string& outCaption);
};
