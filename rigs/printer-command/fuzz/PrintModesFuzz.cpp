// Fuzz target: a model's print-modes file and a PPD's text, as the stage reads them at the start of a job.
#include "ModelResources.h"

#include <platform/core/PropertyList.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"NVIJDriverBasePath", "NVIJMachineBundleName"}) {
        // The value is a part of the text, never more.
        const std::string value = printer_command::ppdAttribute(text, key);
        if (value.size() > text.size() || value.find('\n') != std::string::npos)
            std::abort();
    }
    auto document = platform::PropertyList::read(text);
    if (!document)
        return 0;
    const platform::Value modes = document->get("PrintModes");
    for (std::size_t i = 0; i < modes.size() && i < 64; ++i) {
        auto mode = printer_command::parsePrintMode(modes.at(i));
        if (mode && (mode->dotMode < 1 || mode->dotMode > 2 || mode->name.empty() || mode->resolutionX < 90))
            std::abort();
    }
    return 0;
}
