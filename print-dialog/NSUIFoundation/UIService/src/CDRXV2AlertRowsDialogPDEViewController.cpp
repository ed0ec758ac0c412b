/*
 * Common steps of a dialog that shows alert texts and icons beside a table area: setting up,
 * remembering the nib frames, filling fields and icons, and changing the layout.
 * initializeControls runs the base setup and the title first, then the view information, then the
 * alert items. recordAreas keeps the two areas with their starting frames, and
 * layOutAwayFromWindow runs a caller's layout and then fits the window to the result.
 */
#include <calderin/CDRXV2AlertRowsDialogPDEViewController.h>

#include <calderin/CDRXV2Icon.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2TextField.h>

#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

#include <cstdint>
#include <string>

namespace {

// The area is the direct superview of the member's nib control; none when either is missing. The
// result shares ownership with the view's existing owners.
std::shared_ptr<platform::ui::View> areaHolding(CDRXV2Control& control)
{
    auto* area = control.getNibControl() ? control.getNibControl()->superview() : nullptr;
    return area ? std::static_pointer_cast<platform::ui::View>(area->shared_from_this()) : nullptr;
}

} // namespace

OSStatus CDRXV2AlertRowsDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEDialogViewController::initializeControls());
        // A view of another kind simply gets no title here; the setup goes on.
        if (auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(getPDEView()))
            DRX_CHECK(dialog->setDialogTitleAtPPDOptionTitleKey("NVIJUI_Dialog_PrinterStatus"));
        DRX_CHECK(initMainAndSubViewInfo());
        DRX_CHECK(initAlertItems());
    });
}

OSStatus CDRXV2AlertRowsDialogPDEViewController::recordAreas(CDRXV2Control& alertMember, CDRXV2Control& tableMember)
{
    return drxStatus([&] {
        auto* dialog = getPDEView();
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        auto alertArea = areaHolding(alertMember);
        auto tableArea = areaHolding(tableMember);
        // Both areas are checked before a member is changed, so a failure leaves an earlier
        // recording whole.
        DRX_REQUIRE(alertArea && tableArea, kDRXParamErr);
        mDialogInitialFrame = dialog->frame();
        mAlertAreaViewP = std::move(alertArea);
        mTableAreaViewP = std::move(tableArea);
        mAlertAreaInitialFrame = mAlertAreaViewP->frame();
        mTableAreaInitialFrame = mTableAreaViewP->frame();
    });
}

OSStatus CDRXV2AlertRowsDialogPDEViewController::setAlertText(
    CDRXV2Control& field, std::optional<std::string_view> key, bool missingIsEmpty)
{
    return drxStatus([&] {
        std::string text;
        // Without a key the field is emptied, and no localize manager is needed.
        if (key) {
            auto* model = getPDEDataManager();
            auto* localize = model ? model->getLocalizeManager() : nullptr;
            DRX_REQUIRE(localize, kDRXMemFullErr);
            const OSStatus found = localize->getLocalizeTitleStringByPPDOption(*key, &text, nullptr);
            // With missingIsEmpty any failed lookup gives an empty text, dropping whatever the
            // call may have left in it; otherwise its status goes to the caller and the field
            // keeps its text.
            if (found != kDRXNoErr && missingIsEmpty)
                text.clear();
            else
                DRX_CHECK(found);
        }
        // The cast is unchecked: the caller must pass a CDRXV2TextField.
        auto* textField = static_cast<CDRXV2TextField&>(field).getTextField();
        DRX_REQUIRE(textField, kDRXMemFullErr);
        textField->setStringValue(text);
    });
}

OSStatus CDRXV2AlertRowsDialogPDEViewController::setAlertIcon(CDRXV2Control& imageView, std::string_view iconCode)
{
    return drxStatus([&] {
        DRX_REQUIRE(iconCode.size() == 4, kDRXParamErr);
        auto& icon = static_cast<CDRXV2ImageView&>(imageView);
        // This code removes the image instead of looking up an icon.
        if (iconCode == "0000") {
            DRX_CHECK(icon.setImage(nullptr));
            return;
        }
        auto image = platform::makeRef<CDRXV2Icon>();
        std::uint32_t type = 0;
        // Packs the characters with the first in the highest byte: "caut" becomes 0x63617574. The
        // unsigned cast keeps a byte above 0x7F from spreading its sign over the others.
        for (char c : iconCode)
            type = (type << 8) | static_cast<unsigned char>(c);
        DRX_CHECK(image->createSystemIconImage(type, drxOSType("il32")));
        DRX_CHECK(icon.setImage(image->getImage()));
    });
}

OSStatus CDRXV2AlertRowsDialogPDEViewController::layOutAwayFromWindow(
    const std::function<void(platform::ui::View& dialog)>& layout)
{
    return drxStatus([&] {
        auto* dialog = getPDEView();
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        auto* window = dialog->window();
        std::shared_ptr<platform::ui::View> kept;
        if (window) {
            // Holds the dialog while the window lets go of it, as the window's reference may be
            // the last one.
            kept = std::static_pointer_cast<platform::ui::View>(dialog->shared_from_this());
            window->setContentView(nullptr);
        }
        layout(*dialog);
        if (window) {
            // Read after the layout, so the window takes the dialog's new size before getting it
            // back as content.
            const auto size = dialog->frame();
            window->setContentSize({ size.width, size.height });
            window->setContentView(kept);
            const auto frame = window->frame();
            // Both limits get the new frame height, so the user can change only the width. The
            // frame is read after the content size is set, because the limits count the title bar
            // too.
            window->setMaxSize({ window->maxSize().width, frame.height });
            window->setMinSize({ window->minSize().width, frame.height });
        }
    });
}
