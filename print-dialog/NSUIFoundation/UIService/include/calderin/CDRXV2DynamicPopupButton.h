// A popup whose menu is rebuilt from the setting's allowed values at every refresh.
#pragma once

#include <calderin/CDRXV2PopupButton.h>

class CDRXV2DynamicPopupButton : public CDRXV2PopupButton {
public:
    void setupIsDynamicMenuItem() override { setIsDynamicMenuItem(true); }
};
