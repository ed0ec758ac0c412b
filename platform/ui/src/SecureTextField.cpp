// Secure text fields keep their text out of dumps.
#include <platform/ui/SecureTextField.h>

namespace platform::ui {

void SecureTextField::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.addText("text", std::string(stringValue().size(), '*'));
}

} // namespace platform::ui
