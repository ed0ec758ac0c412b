// The classic panes that keep the printed sheet's orientation in step while they are shown.
#include <calderin/CDRXV2DoubleSidePrintPanelObject.h>
#include <calderin/CDRXV2OutputBinPanelObject.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

OSStatus CDRXV2OutputBinPanelObject::onWillShow(SNSPDEPanelObjectWillShow* record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::onWillShow(record));
        startOSControlTimer();
    });
}

OSStatus CDRXV2DoubleSidePrintPanelObject::onWillShow(SNSPDEPanelObjectWillShow* record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::onWillShow(record));
        auto* settings = getPDEDataManager();
        if (settings && settings->hasPPDOption(drxDataID("Bklt")))
            startOSControlTimer();
    });
}
