// Loads a plug-in bundle by path through the platform's plug-in factories and hands out one
// interface of its instance, once.
#pragma once

#include <platform/core/Bundle.h>

class XPluginNS {
public:
    // A loader whose steps failed holds nothing; getInterface then answers null.
    XPluginNS(const char* path, const char* typeID);
    ~XPluginNS();
    XPluginNS(const XPluginNS&) = delete;
    XPluginNS& operator=(const XPluginNS&) = delete;

    // The interface for the UUID text, or null; the instance's first interface is given up either way.
    void* getInterface(const char* interfaceID);

private:
    void releaseUnknown();

    platform::Ref<platform::Bundle> m_plugin;
    void* m_iunknown = nullptr;
};
