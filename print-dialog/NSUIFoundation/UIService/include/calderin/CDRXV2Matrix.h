// The wrapper of a matrix of radio cells whose tags carry the setting's values: the cell of the current
// value is selected, cells of values not allowed are disabled, and a click writes the chosen cell's tag.
#pragma once

#include <calderin/CDRXV2Control.h>

namespace platform::ui {
class Matrix;
}

class CDRXV2Matrix : public CDRXV2Control {
public:
    platform::ui::Matrix* getNSMatrix() const;

    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The selected cell's tag; the invalid value without a selection.
    std::int64_t getControlValue() const override;
    // Selects the cell tagged with the value (taken as 32 bits); -50 when no cell has it.
    OSStatus setControlValue(std::int64_t value) override;
    std::string getControlTitle() const override { return {}; }
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
    // The cells' captions by their tags' values.
    OSStatus setupLocalizeControl() override;
    OSStatus updateLocalizeString() { return setupLocalizeControl(); }
    // A cell is enabled when its tag is allowed and the matrix itself is enabled.
    virtual OSStatus setCellsEnabled();
};
