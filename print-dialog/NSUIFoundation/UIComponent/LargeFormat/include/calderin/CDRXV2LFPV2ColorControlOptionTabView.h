// The ink pages of the large-format print-setting pane's colour options: a plain tab view, switched by
// "Ink_" through the values its items name, known by the identifier of its first item.
#pragma once

#include <calderin/CDRXV2TabView.h>

namespace platform::ui {
class View;
}

class CDRXV2LFPV2ColorControlOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};
