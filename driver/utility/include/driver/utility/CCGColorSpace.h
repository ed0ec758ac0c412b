// Owning wrapper of a colour space.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/DriverTypes.h>

#include <platform/graphics/ColorSpace.h>

class CCGColorSpace : public CCFObject {
public:
    ~CCGColorSpace() override { Release(); }
    // Names as the graphics layer knows them ("sRGB", "GenericRGB", "GenericGray" ...); -50 for others.
    DriverStatus CreateWithName(const DictionaryKey& name);
    // A space of the profile (a CColorSyncProfile's reference); -50 for a profile of another model.
    DriverStatus CreateWithPlatformColorSpace(void const* profile);
    DriverStatus CreateDeviceRGB();
    operator platform::graphics::ColorSpace*() const;
};
