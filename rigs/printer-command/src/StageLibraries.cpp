// Binding of the halftoning library and the middleware.
#include "StageLibraries.h"

#include <platform/core/Bundle.h>

#include <string>
#include <type_traits>

namespace printer_command {

// Loads the two frameworks in turn and fills one table of function pointers from each; a single
// string collects the first failure of any step, and its being empty at the end is what lets the
// tables out, so a caller gets either each pointer set or an error.
platform::Expected<StageLibraries> StageLibraries::bind(const std::filesystem::path& librariesFolder)
{
    StageLibraries libraries;
    std::string missing;
    auto open = [&](const char* name) -> platform::Ref<platform::Bundle> {
        auto bundle = platform::Bundle::open(librariesFolder / (std::string(name) + ".framework"));
        if (!bundle) {
            missing = bundle.error().describe();
            return nullptr;
        }
        if (auto loaded = (*bundle)->load(); !loaded) {
            missing = loaded.error().describe();
            return nullptr;
        }
        return *bundle;
    };
    auto find = [&](platform::Bundle& bundle, auto& slot, const char* name) {
        // The slot is deduced as a reference, so the reference is stripped to leave the plain
        // function pointer type that the lookup is to return.
        slot = bundle.function<std::remove_reference_t<decltype(slot)>>(name);
        // Later lookups still run after a miss, but only the first missing name is kept.
        if (!slot && missing.empty())
            missing = std::string("missing export ") + name + " of " + bundle.path().string();
    };
    if (auto stipplex = open("Stipplex")) {
        HalftoneApi& api = libraries.halftone;
        find(*stipplex, api.VemtInit, "VemtInit");
        find(*stipplex, api.VemtEnd, "VemtEnd");
        find(*stipplex, api.Halftone, "Halftone");
        find(*stipplex, api.HalftonePageEnd, "HalftonePageEnd");
        find(*stipplex, api.HalftoneOutColorOrder, "HalftoneOutColorOrder");
        find(*stipplex, api.HalftoneOutColorNum, "HalftoneOutColorNum");
    }
    // Skipped once anything has failed, since open would overwrite the earlier reason with its
    // own.
    if (auto linewright = missing.empty() ? open("Linewright") : nullptr) {
        MiddlewareApi& api = libraries.middleware;
        find(*linewright, api.FbInit2, "FbInit2");
        find(*linewright, api.FbWrite2, "FbWrite2");
        find(*linewright, api.FbEnd, "FbEnd");
        find(*linewright, api.FB_GetValue, "FB_GetValue");
    }
    if (!missing.empty())
        return platform::Error("printer-command.libraries", 1, missing);
    return libraries;
}

} // namespace printer_command
