/*
 * Wraps a platform colour space made from a name, a profile or the device RGB default; the Create
 * methods drop the old space first, so a failure leaves the object empty.
 */
#include <driver/utility/CCGColorSpace.h>

#include "GraphicsRef.h"

#include <platform/graphics/ColorProfile.h>

using platform::graphics::ColorSpace;

CCGColorSpace::operator ColorSpace*() const { return graphicsOf<ColorSpace>(m_ref); }

DriverStatus CCGColorSpace::CreateWithName(const DictionaryKey& name)
{
    Release();
    auto space = name.IsValid() ? ColorSpace::named(name.Text()) : nullptr;
    if (!space)
        return kDriverParamErr;
    SetTypeRef(space.leak());
    return kDriverNoErr;
}

// Despite the method's name, the argument is read as a colour profile, from which a space is
// built.
DriverStatus CCGColorSpace::CreateWithPlatformColorSpace(void const* profile)
{
    Release();
    auto* colorProfile = graphicsOf<platform::graphics::ColorProfile>(profile);
    auto space = ColorSpace::withProfile(platform::Ref<platform::graphics::ColorProfile>::retained(colorProfile));
    if (!space)
        return kDriverParamErr;
    SetTypeRef(space.leak());
    return kDriverNoErr;
}

DriverStatus CCGColorSpace::CreateDeviceRGB()
{
    Release();
    SetTypeRef(ColorSpace::deviceRGB().leak());
    return kDriverNoErr;
}
