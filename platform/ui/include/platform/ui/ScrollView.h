// A scroll view around one document view, with a scroll position in the document's coordinates.
#pragma once

#include <platform/ui/View.h>

#include <memory>

namespace platform::ui {

class ScrollView : public View {
public:
    using View::View;

    const std::shared_ptr<View>& documentView() const { return m_document; }
    // The document becomes the only subview; the position returns to the origin.
    void setDocumentView(std::shared_ptr<View> view);
    bool hasVerticalScroller() const { return m_vertical; }
    void setHasVerticalScroller(bool has) { m_vertical = has; }
    bool hasHorizontalScroller() const { return m_horizontal; }
    void setHasHorizontalScroller(bool has) { m_horizontal = has; }

    Point scrollPosition() const { return m_position; }
    // Held within the document: the visible rectangle never leaves it.
    void scrollToPoint(Point point);
    // The part of the document that is shown, in its coordinates.
    Rect documentVisibleRect() const;

    void describe(ViewDescription& out) const override;
    // The first child view is the document; a second one is refused.
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "ScrollView"; }

private:
    std::shared_ptr<View> m_document;
    bool m_vertical = true;
    bool m_horizontal = false;
    Point m_position;
};

} // namespace platform::ui
