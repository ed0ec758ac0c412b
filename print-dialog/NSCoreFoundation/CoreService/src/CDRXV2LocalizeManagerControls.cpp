// The caption writer: captions and tool hints of controls, menus and matrix cells, from the keys their
// nib texts carry or the settings they are bound to.
#include <calderin/CDRXV2LocalizeManager.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlMenu.h>
#include <calderin/CDRXV2Matrix.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/UDRXV2Menu.h>

#include <platform/ui/Matrix.h>
#include <platform/ui/MenuItem.h>

namespace {

// Throws kDRXParamErr for a null control and for setting 0, so code after the call can rely on a
// real setting. Callers run it inside drxStatus, which turns the throw into the returned status.
DataID settingOf(const CDRXV2Control* control)
{
    DRX_REQUIRE(control, kDRXParamErr);
    const auto dataID = control->getDataID();
    DRX_REQUIRE(dataID != 0, kDRXParamErr);
    return dataID;
}

void clearToolTips(CDRXV2Control& control)
{
    // A matrix holds a hint for each of its cells, so it has to drop them all; any other view has
    // just its own hint, which is emptied. A control without a view is left alone.
    auto* view = control.getNibControl();
    if (auto* matrix = dynamic_cast<platform::ui::Matrix*>(view))
        matrix->removeAllToolTips();
    else if (view)
        view->setToolTip({});
}

// A control without localize info counts as one that keeps its hints.
bool removesToolTips(const CDRXV2Control& control)
{
    auto* info = control.getLocalizeControlInfo();
    return info && info->isRemoveToolTip();
}

} // namespace

// Writes an output only when the text found is not empty, so an optional left unset tells the
// caller that there is no caption and the old one may stay. A null output is passed on as null. A
// failed lookup throws, so this has to run inside drxStatus or drxCaught.
void CDRXV2LocalizeManager::lookUp(std::string_view key, const std::string* choice,
    std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    std::string title;
    std::string help;
    DRX_CHECK(getLocalizeStringByPPDOption(key, choice, outTitle ? &title : nullptr, outHelp ? &help : nullptr));
    if (outTitle && !title.empty())
        *outTitle = std::move(title);
    if (outHelp && !help.empty())
        *outHelp = std::move(help);
}

// The kind and the class of keyParam have to agree: for an object of another class dynamic_cast
// gives null, which the control, menu and matrix writers below answer with kDRXParamErr.
OSStatus CDRXV2LocalizeManager::localizeString(std::int32_t kind, platform::Object* keyParam)
{
    switch (kind) {
    case kLocalizeKindControl:
        return localizeNSControlString(dynamic_cast<CDRXV2Control*>(keyParam));
    case kLocalizeKindMenu:
        return localizeNSMenuString(dynamic_cast<CDRXV2ControlMenu*>(keyParam), nullptr);
    case kLocalizeKindMatrix:
        return localizeNSMatrixString(dynamic_cast<CDRXV2Matrix*>(keyParam));
    case kLocalizeKindTabView:
        return localizeNSTabViewString(dynamic_cast<CDRXV2TabView*>(keyParam));
    case kLocalizeKindSegmentedControl:
        return localizeNSSegmentedControlString(dynamic_cast<CDRXV2SegmentedControl*>(keyParam));
    default:
        return kDRXParamErr;
    }
}

// Uses the control's present hint text as the key, so it fails when that text is empty. On success
// the title is set to an empty string rather than left unset, and localizeNSControlString
// therefore passes an empty title to the control.
OSStatus CDRXV2LocalizeManager::getNSControlLocalizeStringWithControlToolTip(
    CDRXV2Control* control, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(control, kDRXParamErr);
        const auto key = control->getToolTip();
        DRX_REQUIRE(!key.empty(), kDRXParamErr);
        // Collected locally so that a failed lookup leaves outHelp untouched for the next attempt,
        // while a successful one without a text resets it to unset.
        std::optional<std::string> help;
        lookUp(key, nullptr, nullptr, &help);
        if (outHelp)
            *outHelp = std::move(help);
        if (outTitle)
            *outTitle = std::string();
    });
}

// Uses the control's title as the key. Texts that come back empty are not handed out, so the
// caller sees them as unset.
OSStatus CDRXV2LocalizeManager::getNSControlLocalizeStringWithControlTitle(
    CDRXV2Control* control, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(control, kDRXParamErr);
        std::string title;
        std::string help;
        DRX_CHECK(getLocalizeStringWithTitle(control->getControlTitle(), &title, &help));
        if (outTitle && !title.empty())
            *outTitle = std::move(title);
        if (outHelp && !help.empty())
            *outHelp = std::move(help);
    });
}

// Tries three sources in a fixed order: the hint as key, the title as key, then the setting the
// control is bound to. An attempt writes its outputs only after its last check, so a failed one
// leaves nothing behind for the next. A hint key that is found but has no text still ends the
// search. A null control fails all three and gives kDRXParamErr.
OSStatus CDRXV2LocalizeManager::getNSControlLocalizeString(
    CDRXV2Control* control, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    if (getNSControlLocalizeStringWithControlToolTip(control, outTitle, outHelp) == kDRXNoErr)
        return kDRXNoErr;
    if (getNSControlLocalizeStringWithControlTitle(control, outTitle, outHelp) == kDRXNoErr)
        return kDRXNoErr;
    return drxStatus([&] {
        const auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(settingOf(control));
        lookUp(key, nullptr, outTitle, outHelp);
    });
}

// The title is written only when one was found, but the hint is written in either case: without a
// help text it becomes empty, so a key that stood there as the hint does not stay visible. If no
// source answers, the control is not changed.
OSStatus CDRXV2LocalizeManager::localizeNSControlString(CDRXV2Control* control)
{
    return drxStatus([&] {
        DRX_REQUIRE(control, kDRXParamErr);
        std::optional<std::string> title;
        std::optional<std::string> help;
        DRX_CHECK(getNSControlLocalizeString(control, &title, &help));
        if (title)
            DRX_CHECK(control->setControlTitle(*title));
        if (removesToolTips(*control))
            clearToolTips(*control);
        else
            control->setToolTip(help.value_or(std::string()));
    });
}

// The setting comes from the control that owns the menu and the choice from the item's tag,
// converted to the text of a data value.
OSStatus CDRXV2LocalizeManager::getNSMenuLocalizeString(CDRXV2ControlMenu* controlMenu,
    const platform::ui::MenuItem& item, std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(controlMenu, kDRXParamErr);
        const auto dataID = settingOf(controlMenu->getControl());
        const auto choice = UDRXV2DataTranslation::getStringFromDataValue(drxMenuItemTag(item.tag()));
        lookUp(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), &choice, outTitle, outHelp);
    });
}

// Here the tag does not name the choice itself: its text is a key into the table, and the string
// found there is the choice. An entry that is not a string fails with kDRXParamErr.
OSStatus CDRXV2LocalizeManager::getNSMenuLocalizeString(CDRXV2ControlMenu* controlMenu,
    const platform::ui::MenuItem& item, const platform::Value& tagConversionTable,
    std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    return drxStatus([&] {
        DRX_REQUIRE(controlMenu && tagConversionTable.isDictionary(), kDRXParamErr);
        const auto dataID = settingOf(controlMenu->getControl());
        const auto tag = UDRXV2DataTranslation::getStringFromDataValue(drxMenuItemTag(item.tag()));
        const auto choice = tagConversionTable.get(tag);
        DRX_REQUIRE(choice.isString(), kDRXParamErr);
        const auto choiceText = choice.asString();
        lookUp(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), &choiceText, outTitle, outHelp);
    });
}

// The returned status covers the arguments and the walk only. What goes wrong for a single item
// ends in drxCaught and is not reported.
OSStatus CDRXV2LocalizeManager::localizeMenuItems(
    CDRXV2ControlMenu* controlMenu, CDRXV2Menu& menu, const platform::Value* tagConversionTable)
{
    return drxStatus([&] {
        DRX_REQUIRE(controlMenu && controlMenu->getControl(), kDRXParamErr);
        const CDRXV2Control& control = *controlMenu->getControl();
        auto* root = menu.getMenu();
        DRX_REQUIRE(root, kDRXParamErr);
        UDRXV2Menu::walkMenuTree(*root, {}, [&](platform::ui::Menu& each, platform::ui::MenuItem& item, int) {
            if (item.isSeparator())
                return true;
            // Each item on its own: one without a caption keeps its title and the walk goes on. The table
            // names the choices of the walked menu's own items; the sub menus' items name values.
            drxCaught([&] {
                std::optional<std::string> title;
                std::optional<std::string> help;
                if (tagConversionTable && &each == root) {
                    DRX_CHECK(getNSMenuLocalizeString(controlMenu, item, *tagConversionTable, &title, &help));
                } else {
                    // The setting follows from the menu that holds the item, so a sub menu may
                    // belong to another setting than its parent. Setting 0 gives the item up.
                    // Without a table the root's items take this path too.
                    const auto dataID = control.getLocalizeDataIDOfMenu(each);
                    DRX_REQUIRE(dataID != 0, kDRXParamErr);
                    const auto choice = UDRXV2DataTranslation::getStringFromDataValue(drxMenuItemTag(item.tag()));
                    lookUp(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), &choice, &title, &help);
                }
                if (title)
                    item.setTitle(*title);
                if (help)
                    item.setToolTip(*help);
            });
            return true;
        });
    });
}

// A null menu means the control menu's own. The status of localizeMenuItems is not passed on, so
// kDRXNoErr tells only that a control menu was given.
OSStatus CDRXV2LocalizeManager::localizeNSMenuString(CDRXV2ControlMenu* controlMenu, CDRXV2Menu* menu)
{
    return drxStatus([&] {
        DRX_REQUIRE(controlMenu, kDRXParamErr);
        localizeMenuItems(controlMenu, menu ? *menu : *controlMenu, nullptr);
    });
}

// With a table that is no dictionary, the root's items fail one by one and keep their titles,
// while the items of sub menus still get their captions.
OSStatus CDRXV2LocalizeManager::localizeNSMenuString(
    CDRXV2ControlMenu* controlMenu, const platform::Value& tagConversionTable, CDRXV2Menu* menu)
{
    return drxStatus([&] {
        DRX_REQUIRE(controlMenu, kDRXParamErr);
        localizeMenuItems(controlMenu, menu ? *menu : *controlMenu, &tagConversionTable);
    });
}

// Works like the menu lookup, with the cell's tag as the choice. A null matrix is caught in
// settingOf.
OSStatus CDRXV2LocalizeManager::getNSCellLocalizeString(CDRXV2Matrix* matrix, const platform::ui::MatrixCell& cell,
    std::optional<std::string>* outTitle, std::optional<std::string>* outHelp)
{
    return drxStatus([&] {
        const auto dataID = settingOf(matrix);
        const auto choice = UDRXV2DataTranslation::getStringFromDataValue(drxMenuItemTag(cell.tag()));
        lookUp(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), &choice, outTitle, outHelp);
    });
}

OSStatus CDRXV2LocalizeManager::localizeNSCellString(CDRXV2Matrix* matrix, platform::ui::MatrixCell* cell)
{
    return drxStatus([&] {
        DRX_REQUIRE(matrix && cell, kDRXParamErr);
        auto* view = matrix->getNSMatrix();
        DRX_REQUIRE(view, kDRXParamErr);
        std::optional<std::string> title;
        std::optional<std::string> help;
        DRX_CHECK(getNSCellLocalizeString(matrix, *cell, &title, &help));
        if (title)
            cell->setTitle(*title);
        // The hint goes through the matrix view, which keeps the hints of its cells; the cell
        // itself only takes the title.
        if (help)
            view->setToolTipForCell(*help, *cell);
    });
}

// Cells are done one by one and their statuses are dropped, so a cell without a caption keeps its
// title and does not stop the others.
OSStatus CDRXV2LocalizeManager::localizeNSMatrixString(CDRXV2Matrix* matrix)
{
    return drxStatus([&] {
        DRX_REQUIRE(matrix, kDRXParamErr);
        auto* view = matrix->getNSMatrix();
        DRX_REQUIRE(view, kDRXParamErr);
        for (const auto& cell : view->cells())
            localizeNSCellString(matrix, cell.get());
        // Has to come after the loop, which sets hints on the cells again.
        if (removesToolTips(*matrix))
            view->removeAllToolTips();
    });
}
