// Base of the printer-status dialogs' controllers: rows of alerts (an icon and localised texts each) in
// an area above another; rows not in use come off the dialog's height, the lower area moving up.
#pragma once

#include <calderin/CDRXV2PDEDialogViewController.h>

#include <platform/ui/Geometry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class CDRXV2AlertRowsDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    // The dialog's title, the areas' frames and the rows.
    OSStatus initializeControls() override;
    virtual OSStatus initMainAndSubViewInfo() = 0;
    virtual OSStatus initAlertItems() = 0;

    // The frames as the layout placed them; empty before initialisation.
    const platform::ui::Rect& dialogInitialFrame() const { return mDialogInitialFrame; }
    const platform::ui::Rect& alertAreaInitialFrame() const { return mAlertAreaInitialFrame; }
    const platform::ui::Rect& tableAreaInitialFrame() const { return mTableAreaInitialFrame; }

protected:
    // The dialog's frame, and the areas as the views that hold the two controls.
    OSStatus recordAreas(CDRXV2Control& alertMember, CDRXV2Control& tableMember);
    // A text field's localised text for the key; none gives the empty text. A key with no text fails
    // the row, or gives the empty text where `missingIsEmpty`.
    OSStatus setAlertText(CDRXV2Control& field, std::optional<std::string_view> key, bool missingIsEmpty = false);
    // A four-character icon code; "0000" shows no image.
    static OSStatus setAlertIcon(CDRXV2Control& imageView, std::string_view iconCode);
    // Sizes the dialog away from its window, which would otherwise size the view to itself: `layout` sets
    // the dialog's frame, then the window takes the dialog's size and keeps its height.
    OSStatus layOutAwayFromWindow(const std::function<void(platform::ui::View& dialog)>& layout);

    std::shared_ptr<platform::ui::View> mAlertAreaViewP;
    std::shared_ptr<platform::ui::View> mTableAreaViewP;
    platform::ui::Rect mAlertAreaInitialFrame {};
    platform::ui::Rect mTableAreaInitialFrame {};
    platform::ui::Rect mDialogInitialFrame {};
};
