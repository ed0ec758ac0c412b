// One manual button of the main window: entry mButtonOrder of the current model's button list, drawn
// with its off or on image and its caption; hovering focuses it, a click opens its manual.
//
// The five buttons differ only in their index (CFirstButtonView .. CFifthButtonView). A button whose
// index has no entry has no images, caption or count key, draws nothing and ignores the pointer.
#pragma once

#include <booklampui/BLDrawOperation.h>
#include <booklampui/BLLauncherNotifications.h>

#include <platform/core/Value.h>
#include <platform/ui/Image.h>
#include <platform/ui/View.h>

#include <cstdint>
#include <optional>
#include <string>

class CBaseButtonView : public platform::ui::View {
public:
    CBaseButtonView() : CBaseButtonView(0) { }
    ~CBaseButtonView() override;

    void initializeButtonImageAndString();
    std::optional<std::string> getInitialAppletCountKey() const;
    void redrawRect(const platform::Notification& notification);
    BLDrawList drawRect() const;
    void drawRect(platform::ui::Rect dirtyRect) override;
    void resetCursorRects();
    bool acceptsFirstMouse() const { return true; }

    void viewDidMoveToWindow() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(platform::ui::Point point) override;
    void describe(platform::ui::ViewDescription& out) const override;

    const platform::ui::ImageRef& mManualButtonOffImage() const { return m_offImage; }
    const platform::ui::ImageRef& mManualButtonOnImage() const { return m_onImage; }
    const std::optional<std::string>& mManualButtonString() const { return m_caption; }
    bool mIsHighlighted() const { return m_isHighlighted; }
    std::int64_t mButtonOrder() const { return m_buttonOrder; }
    const std::optional<std::string>& mAppletCountKey() const { return m_appletCountKey; }

protected:
    explicit CBaseButtonView(std::int64_t order);
    std::string_view kitClassName() const override { return "CBaseButtonView"; }

private:
    // The button's entry of the current list; null when the index has none.
    platform::Value entry() const;

    platform::ui::ImageRef m_offImage;
    platform::ui::ImageRef m_onImage;
    std::optional<std::string> m_caption;
    bool m_isHighlighted = false;
    std::int64_t m_buttonOrder = 0;
    std::optional<std::string> m_appletCountKey;
    BLObservation m_redrawObservation;
};

class CFirstButtonView : public CBaseButtonView {
public:
    CFirstButtonView() : CBaseButtonView(0) { }
};
class CSecondButtonView : public CBaseButtonView {
public:
    CSecondButtonView() : CBaseButtonView(1) { }
};
class CThirdButtonView : public CBaseButtonView {
public:
    CThirdButtonView() : CBaseButtonView(2) { }
};
class CFourthButtonView : public CBaseButtonView {
public:
    CFourthButtonView() : CBaseButtonView(3) { }
};
class CFifthButtonView : public CBaseButtonView {
public:
    CFifthButtonView() : CBaseButtonView(4) { }
};
