// One size as an object, so that sizes can be kept in collections.
#pragma once

#include <platform/core/Object.h>
#include <platform/ui/Geometry.h>

class CDRXV2Size : public platform::Object {
public:
    // FactoryMethod
    static platform::Ref<CDRXV2Size> size() { return platform::makeRef<CDRXV2Size>(); }
    static platform::Ref<CDRXV2Size> size(const platform::ui::Size& value) { return platform::makeRef<CDRXV2Size>(value); }

    // InitializeMethod
    CDRXV2Size() = default;
    explicit CDRXV2Size(const platform::ui::Size& value)
        : mSize(value)
    {
    }

    // AccessorMethod
    const platform::ui::Size& getSize() const { return mSize; }
    void setSize(const platform::ui::Size& value) { mSize = value; }
    double width() const { return mSize.width; }
    void setWidth(double width) { mSize.width = width; }
    double height() const { return mSize.height; }
    void setHeight(double height) { mSize.height = height; }

private:
    platform::ui::Size mSize;
};
