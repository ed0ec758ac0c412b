// Makers of the interfaces the stand-in plug-in's instance hands out; each call makes a new interface
// object with one reference, so every handler of a host has its own connection or search.
#pragma once

#include <cstdint>

namespace vekplugin {

// The release entry of an interface object of type T (which counts its `references`): deletes it with
// the last reference.
template <class T>
std::uint32_t releaseObject(void* object)
{
    auto* self = static_cast<T*>(object);
    auto left = self->references.fetch_sub(1) - 1;
    if (left == 0)
        delete self;
    return left;
}

void* createConnectionInterface();
void* createDiscoveryInterface();
void* createExtensionInterface();

} // namespace vekplugin
