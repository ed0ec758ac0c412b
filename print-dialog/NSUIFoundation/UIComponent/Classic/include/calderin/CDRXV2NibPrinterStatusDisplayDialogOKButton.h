// The layout class of the printer-status display's OK button. On systems older than 10.7 a click reaches
// the button's wrapper only through a notification: after the click's own tracking, while its window is
// shown, the button posts "PrinterStatusDisplayOKButtonClickNotification". From 10.7 on it is a plain
// button whose action reaches the wrapper.
#pragma once

#include <platform/ui/Button.h>

class CDRXV2NibPrinterStatusDisplayDialogOKButton : public platform::ui::Button {
public:
    static constexpr const char* clickNotification = "PrinterStatusDisplayOKButtonClickNotification";

    void mouseDown(platform::ui::Point point) override;
};
