/*
 * Runs a popup whose setting is stored as a number but written as a PPD choice string such as
 * "12_Name". A conversion table, keyed by the leading number, links the two: menu items carry the
 * number as their tag, and the table turns the tag back into the full string. The table must
 * therefore be built before the menu is filled, localized or read. On an update the table and menu
 * are rebuilt, then items outside the allowed range are disabled; on a click the chosen string is
 * written and the change passed to the event handler.
 */
#include <calderin/CDRXV2OutputPaperSizePopupButton.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2EventHandler.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Formatter.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/MenuItem.h>
#include <platform/ui/PopUpButton.h>

#include <limits>
#include <set>

namespace {

std::string_view leadingText(std::string_view choice)
{
    // "12_Name" gives "12". Without an underscore find returns npos, and substr then keeps the
    // whole text.
    return choice.substr(0, choice.find('_'));
}

// The allowed or all choices of the popup's setting, as strings.
OSStatus choicesOf(const CDRXV2Control& control, bool all, platform::Value& outChoices)
{
    return drxStatus([&] {
        auto* data = control.getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        if (all)
            DRX_CHECK(data->getAllDataRangeByDataID(control.getDataID(), range));
        else
            DRX_CHECK(data->getDataRangeByDataID(control.getDataID(), range));
        // The output is assigned only once the range is known to hold an array, so callers can go
        // through it with asArray.
        DRX_REQUIRE(range && range->getDataRange().isArray(), kDRXMemFullErr);
        outChoices = range->getDataRange();
    });
}

} // namespace

// Gives the number a choice may use as its menu tag, or nothing if it is out of range. The upper
// bound is exclusive because kDRXInvalidDataValueMenuItemTag itself marks the item for an invalid
// value, and a paper with that tag would be mistaken for it.
std::optional<std::int64_t> CDRXV2OutputPaperSizePopupButton::choiceNumber(std::string_view choice)
{
    // Read with 64-bit saturation, so that a long number is refused rather than wrapped onto another's tag.
    const auto number = UDRXV2Formatter::integerValueWithString(leadingText(choice));
    if (number < std::numeric_limits<std::int32_t>::min() || number >= kDRXInvalidDataValueMenuItemTag)
        return std::nullopt;
    return number;
}

// Maps each usable number to its full choice string. When two choices share a number the later one
// replaces the earlier: "1_A" followed by "01_B" leaves only "01_B" under "1".
OSStatus CDRXV2OutputPaperSizePopupButton::setupConversionTable()
{
    return drxStatus([&] {
        platform::Value choices;
        DRX_CHECK(choicesOf(*this, true, choices));
        auto table = platform::Value::dictionary();
        for (const auto& choice : choices.asArray()) {
            const auto number = choice.isString() ? choiceNumber(choice.asString()) : std::nullopt;
            if (!number)
                continue;
            // Keyed by the number as it is written back ("01_A" under "1"), so that a lookup by an item's
            // tag finds it and two spellings of one number never make two items of one tag.
            table.set(std::to_string(*number), choice);
        }
        // Filled aside and moved in at the end, so a failure to read the choices leaves the
        // previous table in use.
        mConversionTableP = std::move(table);
    });
}

std::optional<std::string> CDRXV2OutputPaperSizePopupButton::getPPDChoiceFromDataValue(std::int64_t value) const
{
    if (!mConversionTableP.isDictionary())
        return std::nullopt;
    const auto choice = mConversionTableP.get(std::to_string(value));
    if (!choice.isString())
        return std::nullopt;
    return choice.asString();
}

// Searches the table for the exact string instead of parsing it. A choice whose number was taken
// over by a later one is thus not found and gives kDRXInvalidDataValue, not the other paper's
// number.
std::int64_t CDRXV2OutputPaperSizePopupButton::getDataValueFromPPDChoice(std::string_view choice) const
{
    if (!mConversionTableP.isDictionary())
        return kDRXInvalidDataValue;
    for (const auto& [key, value] : mConversionTableP.asDictionary())
        if (value.isString() && value.asString() == choice)
            return UDRXV2Formatter::integerValueWithString(key);
    return kDRXInvalidDataValue;
}

// The status of the table setup is not checked, so creation goes on without a table;
// updateControlData builds it again and does check.
OSStatus CDRXV2OutputPaperSizePopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        // The table first: the creation's own localizing reads it.
        setupConversionTable();
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        // A click always writes: the choice string is compared by no number.
        if (auto* event = getControlEventInfo())
            event->setIsCheckLastControlValueAtClicked(false);
    });
}

// Rebuilds the items from all choices, allowed or not; updateMenuItemState disables the rest
// later. Titles are left empty here, as setupLocalizeControl supplies the menu's text through the
// table.
OSStatus CDRXV2OutputPaperSizePopupButton::updateControlMenuItem()
{
    return drxStatus([&] {
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        platform::Value choices;
        DRX_CHECK(choicesOf(*this, true, choices));
        // The choices are read and found non-empty before the old items are removed, so an error
        // up to here leaves the menu unchanged.
        DRX_REQUIRE(choices.size() > 0, kDRXParamErr);
        DRX_CHECK(menu->removeAllMenuItems());
        bool separated = false;
        // A choice listed twice is one paper, with one item.
        std::set<std::string> listed;
        for (const auto& choice : choices.asArray()) {
            if (!choice.isString() || !choiceNumber(choice.asString()) || !listed.insert(choice.asString()).second)
                continue;
            const auto number = getDataValueFromPPDChoice(choice.asString());
            // One separator goes in before the first number at or above kSeparatedChoiceNumber.
            // Items keep the order of the choices and are not sorted, so a smaller number coming
            // later still lands below it.
            if (number >= kSeparatedChoiceNumber && !separated) {
                DRX_CHECK(menu->addSeparatorMenuItem());
                separated = true;
            }
            // A choice the table lost to a later one of the same number gets tag 0.
            DRX_CHECK(menu->addMenuItem(std::string(), number == kDRXInvalidDataValue ? 0 : number));
        }
    });
}

OSStatus CDRXV2OutputPaperSizePopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    // Without a data ID there is no range to build a menu from, so only the base update runs.
    if (getDataID() == 0)
        return CDRXV2PopupButton::updateControlData(info);
    return drxStatus([&] {
        // The order matters: the items take their tags from the table, the action and target can
        // only be set on items that exist, and the base update then works on the finished menu.
        DRX_CHECK(setupConversionTable());
        DRX_CHECK(updateControlMenuItem());
        auto* menu = getControlMenu();
        DRX_REQUIRE(menu && menu->isValid(), kDRXMemFullErr);
        DRX_CHECK(menu->setMenuItemActionAndTargetToControl());
        DRX_CHECK(CDRXV2PopupButton::updateControlData(info));
    });
}

// Reports the positions of the current value's item and of the invalid-value item, with -1 for one
// that is not found, and sets which items are enabled along the way.
OSStatus CDRXV2OutputPaperSizePopupButton::updateMenuItemState(std::int64_t& valueIndex, std::int64_t& invalidDataValueIndex)
{
    valueIndex = -1;
    invalidDataValueIndex = -1;
    return drxStatus([&] {
        auto* menu = getControlMenu();
        auto* data = getPDEDataManager();
        DRX_REQUIRE(menu && menu->isValid() && data, kDRXMemFullErr);
        std::int64_t value = 0;
        DRX_CHECK(data->getDataByDataID(getDataID(), value));
        platform::Value allowed;
        DRX_CHECK(choicesOf(*this, false, allowed));
        // The index counts every menu position, separators included, because it is reported as a
        // position in the menu. Items that cannot be selected are skipped but still counted.
        for (std::size_t index = 0; index < menu->getMenuItemCount(); ++index) {
            auto* item = menu->getMenuItemAt(index);
            if (!UDRXV2Menu::isSelectableItem(item))
                continue;
            const auto tag = drxMenuItemTag(item->tag());
            const auto choice = getPPDChoiceFromDataValue(tag);
            bool enabled = false;
            // An item is enabled only if its full choice string is in the allowed range. The
            // invalid-value item has no table entry, since choiceNumber refuses its tag, and so
            // stays disabled.
            if (choice)
                for (const auto& text : allowed.asArray())
                    enabled = enabled || (text.isString() && text.asString() == *choice);
            item->setEnabled(enabled);
            if (valueIndex == -1 && tag == value)
                valueIndex = static_cast<std::int64_t>(index);
            else if (invalidDataValueIndex == -1 && tag == kDRXInvalidDataValueMenuItemTag)
                invalidDataValueIndex = static_cast<std::int64_t>(index);
        }
    });
}

// Localizing is best effort: both results are dropped, and the menu is passed over while there is
// no table to take its texts from.
OSStatus CDRXV2OutputPaperSizePopupButton::setupLocalizeControl()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        (void)localize->localizeString(CDRXV2LocalizeManager::kLocalizeKindControl, this);
        auto* menu = getControlMenu();
        if (menu && menu->isValid() && mConversionTableP.isDictionary())
            (void)localize->localizeNSMenuString(menu, mConversionTableP, nullptr);
    });
}

// Empty when there is no popup, nothing is selected, or the selected tag has no choice in the
// table.
std::optional<std::string> CDRXV2OutputPaperSizePopupButton::getControlStringValue() const
{
    auto* popup = getPopupButton();
    auto* item = popup ? popup->selectedItem() : nullptr;
    if (!item)
        return std::nullopt;
    return getPPDChoiceFromDataValue(drxMenuItemTag(item->tag()));
}

OSStatus CDRXV2OutputPaperSizePopupButton::setControlStringValue(std::string_view choice)
{
    return drxStatus([&] {
        auto* popup = getPopupButton();
        DRX_REQUIRE(popup, kDRXMemFullErr);
        const auto value = getDataValueFromPPDChoice(choice);
        // An unknown choice is refused before the popup is touched, so the invalid number is never
        // used as a tag.
        DRX_REQUIRE(value != kDRXInvalidDataValue && popup->selectItemWithTag(value), kDRXParamErr);
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

// Writes the chosen string under the setting's PPD option key, then reports what changed. The
// changed data is fetched after the write so that the handler sees its effects.
OSStatus CDRXV2OutputPaperSizePopupButton::onClicked()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* handler = getEventHandler();
        DRX_REQUIRE(data && handler, kDRXMemFullErr);
        const auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(getDataID());
        // The chosen item while the click lasts, else the selected one.
        std::optional<std::string> choice;
        platform::ui::MenuItem* item = nullptr;
        if (auto* event = getControlEventInfo(); event && event->getControlClickSenderAsNSMenuItem(item) == kDRXNoErr && item)
            choice = getPPDChoiceFromDataValue(drxMenuItemTag(item->tag()));
        else
            choice = getControlStringValue();
        DRX_REQUIRE(choice, kDRXParamErr);
        DRX_CHECK(data->setStringDataValueByPPDOption(key, *choice));
        platform::Ref<CDRXV2DataArray> changed;
        DRX_CHECK(data->getChangedDataArray(changed));
        DRX_CHECK(handler->onControlClicked(this, changed.get()));
        // Recording the change is optional and comes last, after the handler has accepted the
        // click.
        if (auto* usage = getAppletDataManager())
            usage->addChangeSettingData(getDataID());
    });
}
