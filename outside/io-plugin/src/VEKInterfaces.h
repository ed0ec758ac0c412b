// Makers of the interfaces the stand-in plug-in's instance hands out; each call makes a new interface
// object with one reference, so every handler of a host has its own connection or search.
#pragma once

namespace vekplugin {

void* createConnectionInterface();
void* createDiscoveryInterface();
void* createExtensionInterface();

} // namespace vekplugin
