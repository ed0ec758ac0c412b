// A dialog view placed among a pane layout's top-level objects, with its own dialog view controller.
#pragma once

#include <calderin/CDRXV2PDESuperView.h>

#include <cstdint>
#include <string>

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

    const std::string& getDialogTitle() const { return mDialogTitle; }
    void setDialogTitle(std::string title) { mDialogTitle = std::move(title); }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PDEDialogView"; }

private:
    std::string mDialogTitle;
};
