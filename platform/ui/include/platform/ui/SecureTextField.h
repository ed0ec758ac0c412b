// A text field whose text is never shown: the dump prints dots in its place.
#pragma once

#include <platform/ui/TextField.h>

namespace platform::ui {

class SecureTextField : public TextField {
public:
    using TextField::TextField;
    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "SecureTextField"; }
};

} // namespace platform::ui
