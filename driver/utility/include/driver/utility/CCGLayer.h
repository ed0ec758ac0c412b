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
    // A layer that keeps drawing operations instead of pixels, for a drawing too large to hold as pixels
    // that is drawn into smaller contexts piece by piece; -50 for an empty size.
    DriverStatus CreateRecording(float width, float height);
    DriverStatus GetContext(void const** context) const;
    // Attaches the layer's context with retain; -108 for a null wrapper.
    DriverStatus GetContext(CCGContext* context) const;
    DriverStatus DrawLayer(const CCGContext& context, const platform::graphics::Point& point) const;
    // The layer's pixels (platform::graphics::Layer::pixels); empty for a recording or a null wrapper.
    platform::graphics::Layer::Pixels GetPixels() const;
    // After writing the pixels, before the layer is drawn or drawn into again.
    void DidChangePixels() const;
    // Every pixel transparent again (platform::graphics::Layer::clear); nothing for a null wrapper.
    void Clear() const;
};
