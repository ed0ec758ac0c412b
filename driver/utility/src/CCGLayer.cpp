/*
 * Manages a platform layer that has a context of its own and can be drawn into another one with
 * DrawLayer(). Create() needs a reference context, whereas CreateRecording() needs none and skips
 * the version test. Both leave the object empty on failure. GetPixels(), DidChangePixels() and
 * Clear() tolerate a missing layer.
 */
#include <driver/utility/CCGLayer.h>

#include <driver/utility/CCGContext.h>
#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"

using platform::graphics::Layer;

// The auxiliary dictionary is accepted but has no effect.
DriverStatus CCGLayer::Create(const CCGContext& context, const platform::graphics::Size& size, const CCFDictionary*)
{
    Release();
    platform::graphics::Context* reference = context;
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !reference)
        return kDriverParamErr;
    auto layer = Layer::create(*reference, size);
    if (!layer)
        return kDriverParamErr;
    SetTypeRef(layer.leak());
    return kDriverNoErr;
}

DriverStatus CCGLayer::Create(const CCGContext& context, float width, float height, const CCFDictionary* auxiliaryInfo)
{
    return Create(context, platform::graphics::Size{width, height}, auxiliaryInfo);
}

DriverStatus CCGLayer::CreateRecording(float width, float height)
{
    Release();
    auto layer = Layer::createRecording(platform::graphics::Size{width, height});
    if (!layer)
        return kDriverParamErr;
    SetTypeRef(layer.leak());
    return kDriverNoErr;
}

// Lends the layer's context without adding a reference, so keep the layer alive while using the
// pointer.
DriverStatus CCGLayer::GetContext(void const** context) const
{
    auto* layer = graphicsOf<Layer>(m_ref);
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !layer || !context)
        return kDriverParamErr;
    *context = layer->context().get();
    return kDriverNoErr;
}

// A null output gives kDriverMemFullErr here, but kDriverParamErr in the overload above. On
// failure context keeps what it held.
DriverStatus CCGLayer::GetContext(CCGContext* context) const
{
    if (!context)
        return kDriverMemFullErr;
    void const* ref = nullptr;
    DriverStatus status = GetContext(&ref);
    if (status != kDriverNoErr)
        return status;
    context->Attach(ref, 1);
    return kDriverNoErr;
}

DriverStatus CCGLayer::DrawLayer(const CCGContext& context, const platform::graphics::Point& point) const
{
    auto* layer = graphicsOf<Layer>(m_ref);
    platform::graphics::Context* target = context;
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !layer || !target)
        return kDriverParamErr;
    layer->drawAt(*target, point);
    return kDriverNoErr;
}

// A default Pixels value stands for a missing layer, so test the result before using it.
platform::graphics::Layer::Pixels CCGLayer::GetPixels() const
{
    auto* layer = graphicsOf<Layer>(m_ref);
    return layer ? layer->pixels() : platform::graphics::Layer::Pixels{};
}

void CCGLayer::DidChangePixels() const
{
    if (auto* layer = graphicsOf<Layer>(m_ref))
        layer->didChangePixels();
}

void CCGLayer::Clear() const
{
    if (auto* layer = graphicsOf<Layer>(m_ref))
        layer->clear();
}
