// A label that looks like a link and tells its delegate when its text is clicked.
//
// When the field enters a window it keeps a tracking rectangle over its text (the text's width plus 10
// points, at the left of the field, at the right for a right-to-left layout, full height) in window
// coordinates: the pointing hand shows while the mouse is over the field, and only a mouse-down inside
// the rectangle counts as a click on the link.
#pragma once

#include <torvane/ZULTextField.h>

#include <memory>
#include <string>

class ZULLinkTextField;

class ZULLinkTextFieldDelegate {
public:
    virtual ~ZULLinkTextFieldDelegate() = default;
    virtual void linkTextDidClicked(ZULLinkTextField&) { }
};

class ZULLinkTextField : public ZULTextField {
public:
    static constexpr unsigned linkStyle = 105;

    ZULLinkTextField() = default;

    // The title as a link without URL, styled by the link style, not selectable.
    void setLinkWithTitle(const std::string& title);

    void setLinkDelegate(std::weak_ptr<ZULLinkTextFieldDelegate> delegate) { m_linkDelegate = std::move(delegate); }
    const platform::ui::Rect& trackingRect() const { return m_trackingRect; }

    void viewDidMoveToWindow() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(platform::ui::Point point) override;

protected:
    std::string_view kitClassName() const override { return "ZULLinkTextField"; }

private:
    std::weak_ptr<ZULLinkTextFieldDelegate> m_linkDelegate;
    platform::ui::Rect m_trackingRect;
};
