/*
 * Forwards a click, or a request for the help of a given dialog type, to the panel object reached
 * through the button's control container; without a container or panel the answer is
 * kDRXMemFullErr, and a failure of the panel is passed back as the status.
 */
#include <calderin/CDRXV2HelpButton.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEPanelObject.h>

OSStatus CDRXV2HelpButton::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* panel = container ? container->getPDEPanelObject() : nullptr;
        DRX_REQUIRE(panel, kDRXMemFullErr);
        DRX_CHECK(panel->showHelp());
    });
}

OSStatus CDRXV2HelpButton::showHelpOfDialog(std::uint32_t dialogType)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* panel = container ? container->getPDEPanelObject() : nullptr;
        DRX_REQUIRE(panel, kDRXMemFullErr);
        DRX_CHECK(panel->showHelpOnDialog(dialogType));
    });
}
