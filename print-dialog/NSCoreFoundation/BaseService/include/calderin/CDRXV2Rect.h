// One view rectangle as an object, so that rectangles can be kept in collections. Comparisons are exact.
#pragma once

#include <platform/core/Object.h>
#include <platform/ui/Geometry.h>

class CDRXV2Rect : public platform::Object {
public:
    // FactoryMethod
    static platform::Ref<CDRXV2Rect> rect() { return platform::makeRef<CDRXV2Rect>(); }
    static platform::Ref<CDRXV2Rect> rect(const platform::ui::Rect& value) { return platform::makeRef<CDRXV2Rect>(value); }

    // InitializeMethod
    CDRXV2Rect() = default;
    explicit CDRXV2Rect(const platform::ui::Rect& value)
        : mRect(value)
    {
    }

    // AccessorMethod
    const platform::ui::Rect& getRect() const { return mRect; }
    void setRect(const platform::ui::Rect& value) { mRect = value; }
    // The held rectangle itself, for callers that change it in place.
    platform::ui::Rect* rectP() { return &mRect; }
    void setRect(double x, double y, double width, double height) { mRect = { x, y, width, height }; }
    platform::ui::Point point() const { return { mRect.x, mRect.y }; }
    void setPoint(const platform::ui::Point& origin)
    {
        mRect.x = origin.x;
        mRect.y = origin.y;
    }
    platform::ui::Size size() const { return { mRect.width, mRect.height }; }
    void setSize(const platform::ui::Size& size)
    {
        mRect.width = size.width;
        mRect.height = size.height;
    }
    double x() const { return mRect.x; }
    void setX(double x) { mRect.x = x; }
    double y() const { return mRect.y; }
    void setY(double y) { mRect.y = y; }
    double width() const { return mRect.width; }
    void setWidth(double width) { mRect.width = width; }
    double height() const { return mRect.height; }
    void setHeight(double height) { mRect.height = height; }

    // RectOperateMethod
    bool isEqualRect(const platform::ui::Rect& other) const { return isEqualRectPoint(other) && isEqualRectSize(other); }
    bool isEqualRectPoint(const platform::ui::Rect& other) const { return mRect.x == other.x && mRect.y == other.y; }
    bool isEqualRectSize(const platform::ui::Rect& other) const
    {
        return mRect.width == other.width && mRect.height == other.height;
    }

private:
    platform::ui::Rect mRect;
};
