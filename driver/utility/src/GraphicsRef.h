// Typed views of the graphics objects the graphics wrappers hold.
#pragma once

#include <driver/utility/UPlatformRef.h>

template <class T>
T* graphicsOf(void const* ref)
{
    return dynamic_cast<T*>(UPlatformRef::ObjectOf(ref));
}
