#include <calderin/CDRXV2DefaultButton.h>

#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2EventHandler.h>
#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2DefaultButton::onClicked(platform::ui::UIObject*)
{
    return setDefaultValue(kDriverDefaults);
}

OSStatus CDRXV2DefaultButton::setDefaultValue(std::int32_t kind)
{
    return drxStatus([&] {
        DRX_REQUIRE(kind == kDriverDefaults || kind == kZELODefaults, kDRXParamErr);
        // Keeps this button alive through the refresh its click causes.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        auto* settings = getPDEDataManager();
        auto* handler = getEventHandler();
        DRX_REQUIRE(settings && handler, kDRXMemFullErr);
        DRX_CHECK(settings->loadDefaultDataValues(static_cast<std::uint32_t>(kind)));
        platform::Ref<CDRXV2DataArray> changed;
        DRX_CHECK(settings->getChangedDataArray(changed));
        DRX_REQUIRE(changed, kDRXMemFullErr);
        DRX_CHECK(handler->onControlClicked(this, changed.get()));
        // The printing-data dump that follows a reset on the maker's side has nothing to write here.
    });
}
