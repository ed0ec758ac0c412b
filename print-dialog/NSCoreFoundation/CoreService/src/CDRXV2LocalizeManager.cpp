/*
 * Turns option keys, choices and label texts of the dialog into localized captions. Lookups by ID,
 * current value or title all end in getLocalizeStringByPPDOption, which asks the driver data
 * manager's bridge. Labels of tabs and segments hold "key.choice" and are replaced in place.
 * Titles may also carry a colon and bracketed characters, which are taken off before the lookup
 * and put back afterwards.
 */
#include <calderin/CDRXV2LocalizeManager.h>

#include <calderin/CDRXV2Data.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2TabView.h>

#include <platform/ui/SegmentedControl.h>
#include <platform/ui/TabViewItem.h>

#include <utility>

namespace {

std::string decimal(std::int64_t value) { return UDRXV2DataTranslation::getStringFromDataValue(value); }

std::string keyOf(DataID dataID)
{
    // An ID of 0 or one without an option key fails by exception, so callers need drxStatus around
    // it.
    DRX_REQUIRE(dataID != 0, kDRXParamErr);
    auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
    DRX_REQUIRE(!key.empty(), kDRXParamErr);
    return key;
}

// "key.choice" split at its dots: parts 0 and 1; none without a dot.
std::optional<std::pair<std::string, std::string>> splitChoice(std::string_view text)
{
    const auto dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    auto choice = text.substr(dot + 1);
    // Parts after a second dot are dropped: "Qual.2.x" gives "Qual" and "2". A text ending in its
    // only dot gives an empty choice.
    return std::pair(std::string(text.substr(0, dot)), std::string(choice.substr(0, choice.find('.'))));
}

} // namespace

CDRXV2NVIJDataManager& CDRXV2LocalizeManager::bridge() const
{
    DRX_REQUIRE(getPDEDataManager() && getPDEDataManager()->getNVIJDataManager(), kDRXParamErr);
    return *getPDEDataManager()->getNVIJDataManager();
}

OSStatus CDRXV2LocalizeManager::getLocalizeStringByPPDOption(
    std::string_view key, const std::string* choice, std::string* outString, std::string* outHelp)
{
    return getLocalizeStringByPPDOption(key, choice, platform::Value(), outString, outHelp);
}

// A null choice asks for the option's own title, otherwise for the caption of that choice. A null
// conditionInfo selects the lookup without conditions.
OSStatus CDRXV2LocalizeManager::getLocalizeStringByPPDOption(std::string_view key, const std::string* choice,
    const platform::Value& conditionInfo, std::string* outString, std::string* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(!key.empty(), kDRXParamErr);
        // The bridge leaves a place as it was when the driver data manager returned no text for it.
        if (conditionInfo.isNull())
            DRX_CHECK(bridge().getLocalizeInfo(key, choice, outString, outHelp));
        else
            DRX_CHECK(bridge().getLocalizeInfoWithCondition(key, choice, conditionInfo, outString, outHelp));
    });
}

OSStatus CDRXV2LocalizeManager::getLocalizeStringByDataID(
    DataID dataID, std::int64_t value, std::string* outString, std::string* outHelp)
{
    return getLocalizeStringByDataID(dataID, value, platform::Value(), outString, outHelp);
}

OSStatus CDRXV2LocalizeManager::getLocalizeStringByDataID(DataID dataID, std::int64_t value,
    const platform::Value& conditionInfo, std::string* outString, std::string* outHelp)
{
    return drxStatus([&] {
        // A disabled CDRXV2DataRange answers this marker as its minimum and maximum; it must not
        // be looked up as a choice.
        DRX_REQUIRE(value != kDRXInvalidDataValue, kDRXParamErr);
        const auto choice = decimal(value);
        DRX_CHECK(getLocalizeStringByPPDOption(keyOf(dataID), &choice, conditionInfo, outString, outHelp));
    });
}

OSStatus CDRXV2LocalizeManager::getLocalizeTitleStringByDataID(DataID dataID, std::string* outString, std::string* outHelp)
{
    return drxStatus([&] { DRX_CHECK(getLocalizeStringByPPDOption(keyOf(dataID), nullptr, outString, outHelp)); });
}

OSStatus CDRXV2LocalizeManager::getLocalizeTitleStringByPPDOption(
    std::string_view key, std::string* outString, std::string* outHelp)
{
    return getLocalizeStringByPPDOption(key, nullptr, outString, outHelp);
}

OSStatus CDRXV2LocalizeManager::getLocalizeCurrrentDataStringByDataID(
    DataID dataID, std::string* outString, std::string* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(getPDEDataManager(), kDRXParamErr);
        std::int64_t value = 0;
        // The value is read from the model at the time of the call, so the caption has to be
        // fetched again after the setting changes.
        DRX_CHECK(getPDEDataManager()->getDataByDataID(dataID, value));
        DRX_CHECK(getLocalizeStringByDataID(dataID, value, outString, outHelp));
    });
}

OSStatus CDRXV2LocalizeManager::getLocalizeCurrrentChoiceStringByPPDOption(
    std::string_view key, std::string* outString, std::string* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(!key.empty() && getPDEDataManager(), kDRXParamErr);
        std::string choice;
        DRX_CHECK(getPDEDataManager()->getStringDataByPPDOption(key, choice));
        DRX_CHECK(getLocalizeStringByPPDOption(key, &choice, outString, outHelp));
    });
}

// Types 1 and 4 give the option's title and type 2 the caption of its current choice. Type 3 needs
// a numeric key and belongs to the other overload, so it is refused here.
OSStatus CDRXV2LocalizeManager::getLocalizeStringWithType(std::int32_t type, std::string_view key, std::string& outString)
{
    if (type == 1 || type == 4)
        return getLocalizeTitleStringByPPDOption(key, &outString, nullptr);
    if (type == 2)
        return getLocalizeCurrrentChoiceStringByPPDOption(key, &outString, nullptr);
    return kDRXParamErr;
}

OSStatus CDRXV2LocalizeManager::getLocalizeStringWithType(
    std::int32_t type, std::uint64_t localizeKey, std::string& outString)
{
    if (type != 3)
        return kDRXParamErr;
    return getLocalzieKeyLocalizeString(localizeKey, outString);
}

// Maps label keys to captions that depend on the model. The quality and pass keys show the current
// value. The left, middle and right keys label the priority range: with 0, 1 and 2 available they
// show 0, 1 and 2; with 0 and 1, left shows 0, right shows 1 and middle has no text.
OSStatus CDRXV2LocalizeManager::getLocalzieKeyLocalizeString(std::uint64_t localizeKey, std::string& outTitle)
{
    return drxStatus([&] {
        constexpr DataID quality = drxDataID("Qual");
        constexpr DataID passes = drxDataID("Weav");
        constexpr DataID priority = drxDataID("APri");
        if (localizeKey == drxDataID("PrQualLK")) {
            DRX_CHECK(getLocalizeCurrrentDataStringByDataID(quality, &outTitle, nullptr));
            return;
        }
        if (localizeKey == drxDataID("PrPassLK")) {
            DRX_CHECK(getLocalizeCurrrentDataStringByDataID(passes, &outTitle, nullptr));
            return;
        }
        const bool left = localizeKey == drxDataID("PrLocLKy");
        const bool middle = localizeKey == drxDataID("PrLocMKy");
        const bool right = localizeKey == drxDataID("PrLocRKy");
        DRX_REQUIRE(left || middle || right, kDRXParamErr);
        DRX_REQUIRE(getPDEDataManager(), kDRXParamErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getPDEDataManager()->getDataRangeByDataID(priority, range));
        DRX_REQUIRE(range, kDRXParamErr);
        const auto count = range->getAvailableRangeCount();
        if (middle) {
            // Success without a caption: outTitle keeps its content when there is no middle
            // position, so the caller must not take the status as proof of new text.
            if (count == 3)
                DRX_CHECK(getLocalizeStringByDataID(priority, 1, &outTitle, nullptr));
            return;
        }
        // With fewer than two values there are no ends to label, and outTitle again stays as it
        // was.
        if (count >= 2)
            DRX_CHECK(getLocalizeStringByDataID(
                priority, left ? range->getMinValue() : range->getMaxValue(), &outTitle, nullptr));
    });
}

// Splits the title, looks up its key and adds the extra characters again. Example: "Key.MAX[%]:"
// with a range of 0 to 100 becomes key "Key.MAX", extra "%" and two flags; MAX turns into choice
// "100", and a caption "Full" comes out as "Full%:".
OSStatus CDRXV2LocalizeManager::getLocalizeStringWithTitle(
    std::string_view title, std::string* outString, std::string* outHelp)
{
    return drxStatus([&] {
        std::string key;
        std::optional<std::string> extra;
        std::uint64_t flags = 0;
        DRX_CHECK(getLocalizeTitle(title, key, extra, flags));
        // Starts from the caller's text because the bridge may leave the place untouched; the
        // additions then go onto that text.
        std::string caption = outString ? *outString : std::string();
        if (auto parts = splitChoice(key); !parts) {
            DRX_CHECK(getLocalizeTitleStringByPPDOption(key, &caption, outHelp));
        } else {
            auto& [option, choice] = *parts;
            if (choice == "MAX" || choice == "MIN") {
                DRX_REQUIRE(getPDEDataManager(), kDRXParamErr);
                platform::Ref<CDRXV2DataRange> range;
                // MAX and MIN are resolved against the full range of the option, and a missing or
                // disabled range is an error since it has no ends.
                DRX_CHECK(getPDEDataManager()->getAllDataRangeByPPDOption(option, range));
                DRX_REQUIRE(range && !range->isDisable(), kDRXParamErr);
                choice = decimal(choice == "MAX" ? range->getMaxValue() : range->getMinValue());
            }
            DRX_CHECK(getLocalizeStringByPPDOption(option, &choice, &caption, outHelp));
        }
        DRX_CHECK(addString(caption, extra, flags));
        // outString is written only after all steps succeeded.
        if (outString)
            *outString = caption;
    });
}

// Takes "[+]Key:" apart into "Key", "+" and the prefix and colon flags. The outputs are set
// together at the end, so a failure leaves them unchanged.
OSStatus CDRXV2LocalizeManager::getLocalizeTitle(std::string_view title, std::string& outLocalizeTitle,
    std::optional<std::string>& outAdditionalCharacters, std::uint64_t& outFormatType)
{
    return drxStatus([&] {
        std::string text(title);
        DRX_REQUIRE(!text.empty(), kDRXParamErr);
        std::uint64_t flags = 0;
        // The first colon is removed wherever it stands, before the brackets are located;
        // ":[+]Key" therefore still counts as a prefix.
        if (const auto colon = text.find(':'); colon != std::string::npos) {
            text.erase(colon, 1);
            flags |= kAppendColon;
        }
        std::optional<std::string> extra;
        const auto open = text.find('[');
        const auto close = text.find(']');
        // A lone bracket stays part of the key. With both present, a closing one in front of the
        // opening one is an error.
        if (open != std::string::npos && close != std::string::npos) {
            DRX_REQUIRE(open < close, kDRXParamErr);
            extra = text.substr(open + 1, close - open - 1);
            text.erase(open, close - open + 1);
            // Brackets at the very start make a prefix; at other positions the characters are
            // appended at the end, even if they stood in the middle.
            flags |= open == 0 ? kPrefixCharacters : kSuffixCharacters;
        }
        outLocalizeTitle = text;
        outAdditionalCharacters = extra;
        outFormatType = flags;
    });
}

OSStatus CDRXV2LocalizeManager::addString(
    std::string& inOutString, const std::optional<std::string>& additionalCharacters, std::uint64_t formatType)
{
    if ((formatType & kPrefixCharacters) && additionalCharacters)
        inOutString = *additionalCharacters + inOutString;
    if ((formatType & kSuffixCharacters) && additionalCharacters)
        inOutString += *additionalCharacters;
    // The colon comes last so that it follows the suffix, and an empty caption gets none.
    if ((formatType & kAppendColon) && !inOutString.empty())
        inOutString += ":";
    return kDRXNoErr;
}

OSStatus CDRXV2LocalizeManager::getChoiceCaptionOfLabel(std::string_view label, std::string& outCaption)
{
    return drxStatus([&] {
        auto parts = splitChoice(label);
        DRX_REQUIRE(parts, kDRXParamErr);
        const auto& [key, choice] = *parts;
        // A label such as ".2" or "Key." has a dot but lacks one half, and is refused before the
        // lookup.
        DRX_REQUIRE(!key.empty() && !choice.empty(), kDRXParamErr);
        DRX_CHECK(getLocalizeStringByPPDOption(key, &choice, &outCaption, nullptr));
    });
}

OSStatus CDRXV2LocalizeManager::getNSTabViewLocalizeString(const platform::ui::TabViewItem& item, std::string& outLabel)
{
    return getChoiceCaptionOfLabel(item.label(), outLabel);
}

OSStatus CDRXV2LocalizeManager::getNSSegmentedControlLocalizeString(
    platform::ui::SegmentedControl& control, std::int64_t segment, std::string& outLabel)
{
    return drxStatus([&] {
        // Checked before the cast, which would turn -1 into a huge unsigned index.
        DRX_REQUIRE(segment >= 0, kDRXParamErr);
        auto* entry = control.segment(static_cast<std::size_t>(segment));
        DRX_REQUIRE(entry, kDRXParamErr);
        DRX_CHECK(getChoiceCaptionOfLabel(entry->label, outLabel));
    });
}

// Replaces each label by its caption. An item whose lookup fails or gives no text keeps its label,
// and the call still succeeds. A label already replaced by a caption without a dot also fails the
// lookup, so a second run leaves it alone.
OSStatus CDRXV2LocalizeManager::localizeNSTabViewString(CDRXV2TabView* tabView)
{
    return drxStatus([&] {
        DRX_REQUIRE(tabView, kDRXParamErr);
        for (const auto& item : tabView->getTabViewItems()) {
            std::string caption;
            if (item && getNSTabViewLocalizeString(*item, caption) == kDRXNoErr && !caption.empty())
                item->setLabel(caption);
        }
    });
}

OSStatus CDRXV2LocalizeManager::localizeNSSegmentedControlString(CDRXV2SegmentedControl* segmentedControl)
{
    return drxStatus([&] {
        DRX_REQUIRE(segmentedControl, kDRXParamErr);
        // The cast gives null for a missing control as well as for one of another kind; both end
        // in the parameter error.
        auto* control = dynamic_cast<platform::ui::SegmentedControl*>(segmentedControl->getNibControl());
        DRX_REQUIRE(control, kDRXParamErr);
        for (std::size_t index = 0; index < control->segmentCount(); ++index) {
            std::string caption;
            // As with the tabs, a segment without a caption is skipped rather than ending the
            // loop.
            if (getNSSegmentedControlLocalizeString(*control, static_cast<std::int64_t>(index), caption) == kDRXNoErr
                && !caption.empty())
                control->segment(index)->label = caption;
        }
    });
}
