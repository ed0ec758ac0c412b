// The start and finish titles of the step area: centred, bold 18 points, in the maker's colour.
#pragma once

#include <platform/ui/TextField.h>

#include <string>

class ZULStepAreaTitleTextField : public platform::ui::TextField {
public:
    ZULStepAreaTitleTextField();

    void setTitle(const std::string& title);
    std::string title() const { return stringValue(); }

protected:
    std::string_view kitClassName() const override { return "ZULStepAreaTitleTextField"; }
};
