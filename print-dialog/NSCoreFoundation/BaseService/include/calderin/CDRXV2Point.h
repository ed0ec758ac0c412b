// One point as an object, so that points can be kept in collections.
#pragma once

#include <platform/core/Object.h>
#include <platform/ui/Geometry.h>

class CDRXV2Point : public platform::Object {
public:
    // FactoryMethod
    static platform::Ref<CDRXV2Point> point() { return platform::makeRef<CDRXV2Point>(); }
    static platform::Ref<CDRXV2Point> point(const platform::ui::Point& value)
    {
        return platform::makeRef<CDRXV2Point>(value);
    }

    // InitializeMethod
    CDRXV2Point() = default;
    explicit CDRXV2Point(const platform::ui::Point& value)
        : mPoint(value)
    {
    }

    // AccessorMethod
    const platform::ui::Point& getPoint() const { return mPoint; }
    void setPoint(const platform::ui::Point& value) { mPoint = value; }
    double x() const { return mPoint.x; }
    void setX(double x) { mPoint.x = x; }
    double y() const { return mPoint.y; }
    void setY(double y) { mPoint.y = y; }

    // PointOperateMethod: adds the given x and y.
    void offset(const platform::ui::Point& by)
    {
        mPoint.x += by.x;
        mPoint.y += by.y;
    }

private:
    platform::ui::Point mPoint;
};
