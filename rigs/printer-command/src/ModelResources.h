// A model's resource set of the printer-command stage: its print modes and, per mode, the resource
// dictionaries the halftoning library and the middleware take, read from the model's folder inside the
// stage's framework in the driver folder.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace printer_command {

// One print mode: how its bands are halftoned and how the middleware is started for it.
struct PrintMode {
    std::string name;
    uint32_t method = 3;       // the halftone record's method: 1 error diffusion, 3 dither
    uint32_t dotMode = 1;      // bits per dot
    uint32_t inkSet = 1;       // ink-set code of the halftone record
    uint32_t colorMode = 1;
    uint32_t searchA = 0;      // first value of the halftoning library's print-mode search key
    int32_t resolutionX = 720;
    int32_t resolutionY = 720;
    uint32_t colorDefinition = 1;
    uint32_t paperType = 0;
    uint32_t initFlags = 0;    // the middleware's init flags
    uint32_t density = 100;    // percent of every ink's tone, through the tone-modification callback
};

struct ModelResources {
    PrintMode mode;
    platform::Value halftoneResources;    // frozen dictionary "N" -> data
    platform::Value middlewareResources;  // frozen dictionary "N" -> data
};

// The attribute's value in a PPD ("*Key: \"value\""), or empty when the file has none.
std::string ppdAttribute(const std::string& ppdText, std::string_view key);

// The model's folder under a driver folder (a host path) for a machine-bundle name ("Model7.bundle").
std::filesystem::path modelFolder(const std::filesystem::path& driverFolder, std::string_view machineBundle);

// Reads "PrintModes.plist" of the folder and the mode the job asks for: `quality` is a mode name, a
// mode index, or null for the model's default. Then the two resource dictionaries that mode names.
platform::Expected<ModelResources> readModelResources(const std::filesystem::path& folder, const platform::Value& quality);

// The print modes file's entries checked one by one (exposed for the tests and the fuzz target).
platform::Expected<PrintMode> parsePrintMode(const platform::Value& entry);

} // namespace printer_command
