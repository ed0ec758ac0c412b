// Base of the controllers of dialog views. Every change in a dialog reaches the settings at once; the
// snapshot taken as the dialog opens is what Cancel writes back.
#pragma once

#include <calderin/CDRXV2PDEViewController.h>

#include <platform/core/Value.h>

class CDRXV2PDEDialogViewController : public CDRXV2PDEViewController {
public:
    // A new snapshot of every setting, in place of an earlier one; the dialog is no longer cancelled.
    OSStatus standbyCancel();
    // Writes the snapshot back; only then is the dialog cancelled.
    OSStatus onCancel();
    // Whether the last closing was a cancel that restored the settings.
    bool isCanceled() const { return mIsCanceled; }

private:
    platform::Value mBeforeDataValuesDicP;
    bool mIsCanceled = false;
};
