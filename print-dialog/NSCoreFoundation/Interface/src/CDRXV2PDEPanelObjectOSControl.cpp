// The panes' 0.1-second timer that keeps print-system settings in step with the page format.
#include <calderin/CDRXV2PDEPanelObject.h>

#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2DataTranslation.h>

namespace {

constexpr double osControlInterval = 0.1;

} // namespace

void CDRXV2PDEPanelObject::startOSControlTimer()
{
    stopOSControlTimer();
    // The pane owns the timer and stops it at its end, so the timer never outlives the pane it calls.
    mOSControlTimerP = CDRXV2Timer::scheduledTimerWithTimeInterval(
        osControlInterval, [this] { updateOSControls(); }, true);
}

void CDRXV2PDEPanelObject::stopOSControlTimer()
{
    if (isValidOSControlTimer())
        mOSControlTimerP->invalidate();
    mOSControlTimerP = nullptr;
}

bool CDRXV2PDEPanelObject::isValidOSControlTimer() const
{
    return mOSControlTimerP && mOSControlTimerP->isValid();
}

OSStatus CDRXV2PDEPanelObject::updateSheetOrientationSetting()
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        constexpr DataID sheetOrientation = drxDataID("OSOr");
        if (!settings->hasPPDOption(sheetOrientation))
            return;
        std::int64_t current = 0;
        DRX_CHECK(settings->getDataByDataID(sheetOrientation, current));
        std::int64_t wanted = 0;
        DRX_CHECK(settings->getSheetOrientationValue(wanted));
        if (wanted == current)
            return;
        auto* view = getPDEView();
        auto* controller = view ? view->getPDEViewController() : nullptr;
        DRX_REQUIRE(controller, kDRXMemFullErr);
        // Written as a click is, so controls bound to linked settings follow it exactly once.
        auto values = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(values && values->isValid(), kDRXMemFullErr);
        DRX_CHECK(values->addData(sheetOrientation, wanted));
        DRX_CHECK(controller->changeDataAndUpdateControls(*values));
    });
}
