// The model's resource set.
#include "ModelResources.h"

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>

#include <algorithm>
#include <sstream>

namespace printer_command {

namespace {

// The codes tell the failures apart: 1 print modes file unreadable, 2 resource file unreadable, 3
// resource file malformed, 4 print mode or mode list malformed, 5 no such mode.
platform::Error resourceError(int code, const std::string& message)
{
    return platform::Error("printer-command.resources", code, message);
}

// A resource file beside the print modes: a plain name, never a path that leaves the folder.
bool isPlainFileName(const std::string& name)
{
    // "." and ".." contain no slash, so they need tests of their own. The slash test also stops an
    // absolute name, which would replace the folder when the two are joined.
    return !name.empty() && name.size() < 256 && name.find('/') == std::string::npos && name != "." && name != "..";
}

// A dictionary of data objects keyed by decimal resource numbers, as both libraries read it.
platform::Expected<platform::Value> readResourceDictionary(const std::filesystem::path& file)
{
    auto document = platform::PropertyList::readFile(file);
    if (!document)
        return resourceError(2, "cannot read " + file.string() + ": " + document.error().describe());
    if (!document->isDictionary() || document->empty())
        return resourceError(3, file.string() + " is not a dictionary of resources");
    for (const auto& [key, value] : document->asDictionary()) {
        // One to five digits: "7" and "00012" pass, "-1" and "100000" do not. A single bad entry
        // refuses the whole file.
        const bool decimal = !key.empty() && key.size() <= 5 && key.find_first_not_of("0123456789") == std::string::npos;
        if (!decimal || !value.isData())
            return resourceError(3, file.string() + ": resource \"" + key + "\" is not a number with data");
    }
    document->freeze();
    return *document;
}

} // namespace

std::string ppdAttribute(const std::string& ppdText, std::string_view key)
{
    // The colon is part of the prefix, so a longer key that starts with the same letters does not
    // match.
    const std::string prefix = "*" + std::string(key) + ":";
    std::istringstream lines(ppdText);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::size_t open = line.find('"', prefix.size());
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        // The first line with the key decides. If its value is not closed by a quote on that same
        // line, the answer is empty and later lines are not tried.
        if (close == std::string::npos)
            return {};
        // In *Key: "abc" the quotes stand at 6 and 10, so 3 characters are taken from position 7.
        return line.substr(open + 1, close - open - 1);
    }
    return {};
}

// The bundle name is joined as it is given, so the caller has to reject slashes and leading dots
// first, as loadModel() does.
std::filesystem::path modelFolder(const std::filesystem::path& driverFolder, std::string_view machineBundle)
{
    std::string model(machineBundle);
    // The suffix goes only from the very end: in "Model7.bundle" it starts at 6, and 6 + 7 is the
    // length, 13. "Model7.bundle.old" stays whole.
    if (const std::size_t dot = model.rfind(".bundle"); dot != std::string::npos && dot + 7 == model.size())
        model.erase(dot);
    return driverFolder / "Libraries/ZIDIRuz.framework/Contents/Resources/Models" / model;
}

// Name and HalftoneMethod are required. The other keys may be absent and then keep the defaults of
// PrintMode, but a value of the wrong type or range refuses the entry.
platform::Expected<PrintMode> parsePrintMode(const platform::Value& entry)
{
    if (!entry.isDictionary())
        return resourceError(4, "a print mode is not a dictionary");
    PrintMode mode;
    mode.name = entry.get("Name").toString();
    if (mode.name.empty())
        return resourceError(4, "a print mode has no name");
    const std::string method = entry.get("HalftoneMethod").toString();
    if (method == "Dither")
        mode.method = 3;
    else if (method == "ErrorDiffusion")
        mode.method = 1;
    else
        return resourceError(4, mode.name + ": HalftoneMethod is \"Dither\" or \"ErrorDiffusion\"");
    // An absent key counts as success and leaves the target alone. The range is checked on the
    // 64-bit value before the cast, so a large number cannot wrap into an accepted one.
    auto number = [&](const char* key, int64_t low, int64_t high, auto& target) {
        const platform::Value value = entry.get(key);
        if (value.isNull())
            return true;
        if (!value.isInteger() || value.asInteger() < low || value.asInteger() > high)
            return false;
        target = static_cast<std::remove_reference_t<decltype(target)>>(value.asInteger());
        return true;
    };
    // The chain stops at the first bad value. The fields after it keep their defaults, which does
    // no harm because the mode is then not returned.
    bool ok = number("DotMode", 1, 2, mode.dotMode) && number("InkSet", 0, 39, mode.inkSet)
        && number("ColorMode", 0, 6, mode.colorMode) && number("SearchValue", 0, 255, mode.searchA)
        && number("ColorDefinition", 0, 17, mode.colorDefinition) && number("PaperType", 0, 255, mode.paperType)
        && number("InitFlags", 0, 0x7FFFFFFF, mode.initFlags) && number("Density", 10, 100, mode.density);
    const platform::Value resolution = entry.get("Resolution");
    if (ok && !resolution.isNull()) {
        // The fallback 0 lies below the minimum of 90, so an element that yields it fails the
        // range check.
        const int64_t x = resolution.at(0).toInteger(0), y = resolution.at(1).toInteger(0);
        ok = resolution.isArray() && resolution.size() == 2 && x >= 90 && x <= 5760 && y >= 90 && y <= 5760;
        mode.resolutionX = static_cast<int32_t>(x);
        mode.resolutionY = static_cast<int32_t>(y);
    }
    if (!ok)
        return resourceError(4, mode.name + ": a value is missing its type or range");
    return mode;
}

// The mode is chosen and checked first, then its two dictionaries are read. The first failure is
// returned, so the caller gets a complete set or an error.
platform::Expected<ModelResources> readModelResources(const std::filesystem::path& folder, const platform::Value& quality)
{
    auto document = platform::PropertyList::readFile(folder / "PrintModes.plist");
    if (!document)
        return resourceError(1, "no print modes in " + folder.string() + ": " + document.error().describe());
    const platform::Value modes = document->get("PrintModes");
    if (!modes.isArray() || modes.empty() || modes.size() > 64)
        return resourceError(4, "PrintModes is not a list of 1 to 64 modes");
    platform::Value chosen;
    if (quality.isInteger()) {
        // A negative index is skipped before the cast, which would turn -1 into a huge position.
        // The choice stays null and ends in error 5.
        if (quality.asInteger() >= 0)
            chosen = modes.at(static_cast<std::size_t>(quality.asInteger()));
    } else {
        // A quality that is neither an integer nor a string, not just null, selects the default
        // mode by its name.
        const std::string name = quality.isString() ? quality.asString() : document->get("DefaultPrintMode").toString();
        // The search stops at the first match, so the earlier of two modes with the same name
        // wins.
        for (std::size_t i = 0; i < modes.size() && chosen.isNull(); ++i) {
            if (modes.at(i).get("Name").toString() == name)
                chosen = modes.at(i);
        }
    }
    if (chosen.isNull())
        return resourceError(5, "the model has no print mode " + quality.toString(document->get("DefaultPrintMode").toString()));
    // Just the chosen entry is parsed, so a malformed mode elsewhere in the list does not stop the
    // job.
    auto mode = parsePrintMode(chosen);
    if (!mode)
        return mode.error();
    ModelResources resources;
    resources.mode = *mode;
    // PrintMode does not carry the file names, so they are taken from the raw entry.
    const std::string halftone = chosen.get("HalftoneResources").toString();
    const std::string middleware = chosen.get("MiddlewareResources").toString();
    // Both names are checked before either is joined to the folder and opened.
    if (!isPlainFileName(halftone) || !isPlainFileName(middleware))
        return resourceError(4, mode->name + ": the resource files are plain names in the model's folder");
    auto halftoneResources = readResourceDictionary(folder / halftone);
    if (!halftoneResources)
        return halftoneResources.error();
    auto middlewareResources = readResourceDictionary(folder / middleware);
    if (!middlewareResources)
        return middlewareResources.error();
    resources.halftoneResources = *halftoneResources;
    resources.middlewareResources = *middlewareResources;
    return resources;
}

} // namespace printer_command
