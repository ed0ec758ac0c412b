/*
 * Base for dialog panes: it sets itself up from the panel object and keeps a localised title
 * looked up by PPD option key.
 */
#include <calderin/CDRXV2PDEDialogView.h>

#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

bool CDRXV2PDEDialogView::isParentDialogView(const CDRXV2PDEDialogView*) const
{
    return false;
}

CDRXV2PDEDialogViewController* CDRXV2PDEDialogView::getPDEDialogViewController() const
{
    // Null when the pane's controller is missing or of another type.
    return dynamic_cast<CDRXV2PDEDialogViewController*>(getPDEViewController());
}

OSStatus CDRXV2PDEDialogView::onInitialize(CDRXV2PDEPanelObject* panelObject)
{
    return setUpWithPanelObject(panelObject);
}

OSStatus CDRXV2PDEDialogView::setDialogTitleAtPPDOptionTitleKey(std::string_view key)
{
    // An empty key leaves the current title as it is.
    if (key.empty())
        return kDRXNoErr;
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string title;
        // A failed lookup is not an error: the title becomes empty and the call still succeeds.
        if (localize->getLocalizeTitleStringByPPDOption(key, &title, nullptr) != kDRXNoErr)
            title.clear();
        mDialogTitleP = std::move(title);
    });
}
