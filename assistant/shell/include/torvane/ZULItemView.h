// A clickable row: a mouse-down anywhere on it is passed to its delegate.
#pragma once

#include <platform/ui/View.h>

class ZULItemView;

class ZULItemViewDelegate {
public:
    virtual ~ZULItemViewDelegate() = default;
    virtual void mouseDown(ZULItemView&) { }
};

class ZULItemView : public platform::ui::View {
public:
    using View::View;

    // Not owned; the delegate clears itself before it goes.
    void setDelegate(ZULItemViewDelegate* delegate) { m_delegate = delegate; }
    ZULItemViewDelegate* delegate() const { return m_delegate; }

    void mouseDown(platform::ui::Point point) override;

protected:
    std::string_view kitClassName() const override { return "ZULItemView"; }

private:
    ZULItemViewDelegate* m_delegate = nullptr;
};
