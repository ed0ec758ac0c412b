/*
 * Shows a modal alert from a stored style and texts and runs the action that belongs to the button
 * pressed. The style, texts and titles must be set first, since showAlertPanel reads them from the
 * members. The answer passes through two translations: runModalAlertWithStyle gives the toolkit's
 * response, showAlertPanelWithResult turns it into 0, 1 or 2, and showAlertPanel picks the action
 * from that. A failure on the way travels as -1.
 */
#include <calderin/CDRXV2AlertPanel.h>

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>

#include <memory>
#include <new>

void CDRXV2AlertPanel::initializeClass_CDRXAlertPanel()
{
    mAlertPanelType = kWarningAlertStyle;
    mPanelTitleP.reset();
    mPanelMessageP.reset();
    mOKButtonTitleP.reset();
    mCancelButtonTitleP.reset();
    mOtherButtonTitleP.reset();
}

OSStatus CDRXV2AlertPanel::onInitialize(std::uint32_t alertPanelType, std::optional<std::string> panelTitle,
    std::optional<std::string> panelMessage, std::optional<std::string> buttonTitleOK,
    std::optional<std::string> buttonTitleCancel, std::optional<std::string> buttonTitleOther)
{
    mAlertPanelType = alertPanelType;
    mPanelTitleP = std::move(panelTitle);
    mPanelMessageP = std::move(panelMessage);
    mOKButtonTitleP = std::move(buttonTitleOK);
    mCancelButtonTitleP = std::move(buttonTitleCancel);
    mOtherButtonTitleP = std::move(buttonTitleOther);
    return kDRXNoErr;
}

std::int32_t CDRXV2AlertPanel::runModalAlertWithStyle(std::uint32_t style)
{
    // Stays -1 when a check below fails before the alert has run.
    std::int32_t answer = -1;
    const OSStatus status = drxCaught([&] {
        // The style is unsigned, so the upper bound alone keeps the cast to AlertStyle below in
        // range.
        DRX_REQUIRE(style <= kCriticalAlertStyle, kDRXParamErr);
        std::unique_ptr<platform::ui::Alert> alert(new (std::nothrow) platform::ui::Alert());
        DRX_REQUIRE(alert, kDRXMemFullErr);
        alert->setMessageText(mPanelTitleP.value_or(std::string {}));
        alert->setInformativeText(mPanelMessageP.value_or(std::string {}));
        alert->setStyle(static_cast<platform::ui::AlertStyle>(style));
        // The order fixes the answers: with all three titles present, OK is the first button,
        // Cancel the second and Other the third. A title without a value adds no button.
        for (const auto* title : { &mOKButtonTitleP, &mCancelButtonTitleP, &mOtherButtonTitleP })
            if (title->has_value())
                alert->addButton(**title);
        answer = alert->runModal();
    });
    return status == kDRXNoErr ? answer : -1;
}

std::int32_t CDRXV2AlertPanel::showAlertPanelWithResult()
{
    if (mAlertPanelType > kCriticalAlertStyle)
        return -1;
    switch (runModalAlertWithStyle(mAlertPanelType)) {
    case platform::ui::ModalResponse::FirstButton:
        return 0;
    case platform::ui::ModalResponse::SecondButton:
        return 1;
    case platform::ui::ModalResponse::ThirdButton:
        return 2;
    default:
        return -1;
    }
}

OSStatus CDRXV2AlertPanel::showAlertPanel()
{
    return drxStatus([&] {
        switch (showAlertPanelWithResult()) {
        case 0:
            DRX_CHECK(resultOKAction());
            break;
        case 1:
            DRX_CHECK(resultCancelAction());
            break;
        case 2:
            DRX_CHECK(resultOtherAction());
            break;
        default:
            // A result of -1 ends here, so a style out of range and an alert that could not be
            // made both reach the caller as kDRXParamErr.
            DRX_THROW(kDRXParamErr);
        }
    });
}
