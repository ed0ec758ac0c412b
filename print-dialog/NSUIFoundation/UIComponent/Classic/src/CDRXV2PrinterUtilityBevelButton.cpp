/*
 * Runs the button that launches the NORVO printer utility. Each refresh decides whether the button
 * is shown, from the printer and from the utility path that the PDE system supplies. A click does
 * not reuse that result: it builds a new utility object, initialises it with the PDE system and
 * only then launches.
 */
#include <calderin/CDRXV2PrinterUtilityBevelButton.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2NORVOPrinterUtility.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2SystemPath.h>
#include <calderin/UDRXV2File.h>

#include <new>
#include <optional>

OSStatus CDRXV2PrinterUtilityBevelButton::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2NORVOPrinterUtility> utility(new (std::nothrow) CDRXV2NORVOPrinterUtility(), platform::adoptRef);
        DRX_REQUIRE(utility, kDRXMemFullErr);
        DRX_CHECK(utility->onInitialize(getPDESystem()));
        DRX_CHECK(utility->launchNORVOPrinterUtility());
    });
}

OSStatus CDRXV2PrinterUtilityBevelButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2BevelButton::updateControlData(info));
        auto* settings = getPDEDataManager();
        auto* printer = settings ? settings->getPMPrinter() : nullptr;
        auto* paths = getSystemPath();
        const auto path = paths ? paths->getPath(kDRXPathPrinterUtility) : std::nullopt;
        // A missing settings or printer object counts as not shared, which leaves the decision to
        // the path. The path is tested before it is dereferenced, so keep that order.
        const bool usable = !(printer && printer->isSharedPrinter()) && path && UDRXV2File::isExist(*path)
            && CDRXV2NORVOPrinterUtility::isTrustedUtilityPath(*path);
        DRX_CHECK(setHidden(!usable));
    });
}

CDRXV2SystemPath* CDRXV2PrinterUtilityBevelButton::getSystemPath() const
{
    auto* system = getPDESystem();
    return system ? system->getSystemPath() : nullptr;
}
