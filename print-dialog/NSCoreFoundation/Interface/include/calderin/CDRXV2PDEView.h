// Base of the pane views placed in the panes' layout files.
#pragma once

#include <calderin/CDRXV2PDESuperView.h>

class CDRXV2PDEView : public CDRXV2PDESuperView {
public:
    // Keeps the pane object, makes the controller and lets it build the controls of this view tree.
    virtual OSStatus onInitialize(CDRXV2PDEPanelObject* panelObject);

protected:
    std::string_view kitClassName() const override { return "CDRXV2PDEView"; }
};
