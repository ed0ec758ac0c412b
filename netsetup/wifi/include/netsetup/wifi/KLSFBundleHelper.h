// Finds the Wi-Fi helper bundle "KLSF.bundle" in the network-setup bundle's built-in plug-ins folder and
// hands out its objects: fresh ones for one question, or the helper classes' shared objects. Callable
// from any thread; the bundle, once opened by a shared-object call, stays open for the process.
#pragma once

#include <wifi-helper/KLSFAirPort.h>

#include <platform/core/Bundle.h>
#include <platform/core/Object.h>

#include <filesystem>
#include <optional>

class KLSFBundleHelper {
public:
    // The network-setup bundle, found by its identifier; null when it is not there.
    static platform::Ref<platform::Bundle> GetKLSFContainerBundle();
    static platform::Ref<platform::Bundle> GetLocalizeStringContainerBundle() { return GetKLSFContainerBundle(); }
    // Contents/PlugIns/KLSF.bundle of the container; nullopt without a container.
    static std::optional<std::filesystem::path> KLSFBundlePath();

    // A new object of the class; null when the bundle or the class is missing.
    static platform::Ref<KLSFAirPort> immediateLoader();
    static platform::Ref<KLSFAirPort> immediateSimpleAPLoader();
    // The shared objects (borrowed); null when the bundle cannot be opened.
    static KLSFAirPort* SharedAirPort();
    static void CleanupSharedAirPort();
    static KLSFAirPort* SharedSimpleAPAirPortSetup();
    static void CleanupSharedSimpleAPAirPortSetup();

    // The bundle opened by the first successful SharedAirPort; null before.
    static platform::Ref<platform::Bundle> OpenedBundle();
};
