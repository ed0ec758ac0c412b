// Base of the wrappers that drive a linked text field (sliders and steppers).
#pragma once

#include <calderin/CDRXV2TextField.h>

class CDRXV2LinkedTextFieldControl : public CDRXV2Control {
public:
    // Keeps the text field, replacing an earlier one.
    void setLinkTextField(platform::Ref<CDRXV2TextField> textField) { mLinkTextFieldP = std::move(textField); }
    CDRXV2TextField* getLinkTextField() const { return mLinkTextFieldP.get(); }

protected:
    // After a click: the keyboard focus goes to the linked field unless it has it (or none is linked).
    void focusLinkTextField() const;

private:
    platform::Ref<CDRXV2TextField> mLinkTextFieldP;
};
