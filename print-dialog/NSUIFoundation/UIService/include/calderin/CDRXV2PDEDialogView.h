// A dialog view placed among a pane layout's top-level objects, with its own dialog view controller.
#pragma once

#include <calderin/CDRXV2PDESuperView.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PDEDialogViewController;

class CDRXV2PDEDialogView : public CDRXV2PDESuperView {
public:
    // The order in which the pane initializes its dialog views; the base answers 0.
    virtual std::uint32_t priorityID() const { return 0; }
    // Yes when `dialogView` opens this one; the base answers no.
    virtual bool isParentDialogView(const CDRXV2PDEDialogView* dialogView) const;
    CDRXV2PDEDialogViewController* getPDEDialogViewController() const;

    // Keeps the pane object, makes the controller and builds the controls of this view tree.
    virtual OSStatus onInitialize(CDRXV2PDEPanelObject* panelObject);

    // The title of the dialog's window.
    const std::string& dialogTitle() const { return mDialogTitleP; }
    void setDialogTitle(std::string title) { mDialogTitleP = std::move(title); }
    // The localized title of the PPD option; the empty title when it has none. An empty key does nothing.
    OSStatus setDialogTitleAtPPDOptionTitleKey(std::string_view key);

    // The controller of the pane or dialog that opens this dialog; not owned.
    void setParentPDEViewController(CDRXV2PDEViewController* controller) { mParentPDEViewControllerP = controller; }
    CDRXV2PDEViewController* getParentPDEViewController() const { return mParentPDEViewControllerP; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PDEDialogView"; }

private:
    std::string mDialogTitleP;
    CDRXV2PDEViewController* mParentPDEViewControllerP = nullptr;
};
