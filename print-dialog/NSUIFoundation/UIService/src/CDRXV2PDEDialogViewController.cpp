/*
 * Backs a dialog's Cancel: standbyCancel takes a snapshot of the current data values and onCancel
 * writes it back, so standbyCancel must have succeeded first.
 */
#include <calderin/CDRXV2PDEDialogViewController.h>

#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2PDEDialogViewController::standbyCancel()
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        platform::Value values;
        DRX_CHECK(dataManager->getCurrentDataValues(values));
        // The snapshot is replaced once the read has succeeded, so a failure keeps the earlier
        // one.
        mBeforeDataValuesDicP = std::move(values);
        mIsCanceled = false;
    });
}

OSStatus CDRXV2PDEDialogViewController::onCancel()
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager && mBeforeDataValuesDicP.isDictionary(), kDRXMemFullErr);
        DRX_CHECK(dataManager->setDataValues(mBeforeDataValuesDicP));
        mIsCanceled = true;
    });
}
