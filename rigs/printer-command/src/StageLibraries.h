// The halftoning library and the middleware as the stage loads them: each from its framework in the
// driver's "Libraries" folder, its exports looked up by name.
#pragma once

#include <halftone/Stipplex.h>
#include <linewright/Linewright.h>

#include <platform/core/Error.h>

#include <filesystem>

namespace printer_command {

struct HalftoneApi {
    decltype(&::VemtInit) VemtInit = nullptr;
    decltype(&::VemtEnd) VemtEnd = nullptr;
    decltype(&::Halftone) Halftone = nullptr;
    decltype(&::HalftonePageEnd) HalftonePageEnd = nullptr;
    decltype(&::HalftoneOutColorOrder) HalftoneOutColorOrder = nullptr;
    decltype(&::HalftoneOutColorNum) HalftoneOutColorNum = nullptr;
};

struct MiddlewareApi {
    decltype(&::FbInit2) FbInit2 = nullptr;
    decltype(&::FbWrite2) FbWrite2 = nullptr;
    decltype(&::FbEnd) FbEnd = nullptr;
    decltype(&::FB_GetValue) FB_GetValue = nullptr;
};

struct StageLibraries {
    HalftoneApi halftone;
    MiddlewareApi middleware;

    // "Stipplex.framework" and "Linewright.framework" in `librariesFolder` (a host path). The bundles stay
    // loaded for the life of the process, so the addresses stay valid.
    static platform::Expected<StageLibraries> bind(const std::filesystem::path& librariesFolder);
};

} // namespace printer_command
