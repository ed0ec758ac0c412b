// Owning wrapper of a layer.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/CCGSize.h>

#include <platform/graphics/Layer.h>

class CCFDictionary;
class CCGContext;

class CCGLayer : public CCFObject {
public:
    ~CCGLayer() override { Release(); }
    DriverStatus Create(const CCGContext& context, const platform::graphics::Size& size, const CCFDictionary* auxiliaryInfo);
    DriverStatus Create(const CCGContext& context, float width, float height, const CCFDictionary* auxiliaryInfo);
    DriverStatus GetContext(void const** context) const;
    // Attaches the layer's context with retain; -108 for a null wrapper.
    DriverStatus GetContext(CCGContext* context) const;
    DriverStatus DrawLayer(const CCGContext& context, const platform::graphics::Point& point) const;
};
