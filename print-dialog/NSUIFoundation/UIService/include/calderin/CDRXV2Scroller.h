// The wrapper of a stand-alone scroller: it keeps the action and target of its nib.
#pragma once

#include <calderin/CDRXV2Control.h>

namespace platform::ui {
class Scroller;
}

class CDRXV2Scroller : public CDRXV2Control {
public:
    platform::ui::Scroller* getScroller() const;
    OSStatus setupControlAction() override { return kDRXNoErr; }
    OSStatus setupControlTarget() override { return kDRXNoErr; }
    // A scroller has no title: its value is the knob's position.
    std::string getControlTitle() const override { return {}; }
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
};
