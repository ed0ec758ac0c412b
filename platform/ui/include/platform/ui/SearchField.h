// A text field for search words.
#pragma once

#include <platform/ui/TextField.h>

namespace platform::ui {

class SearchField : public TextField {
public:
    using TextField::TextField;

protected:
    std::string_view kitClassName() const override { return "SearchField"; }
};

} // namespace platform::ui
