// stipplex-resgen: writes a synthetic resource set for the halftoning library, either as one
// property list (the dictionary a host hands to the library) or as one file per resource.
// --demo takes a void-and-cluster dither matrix in place of the Bayer matrix of the tests (and, with
// --colour-path, the demo model's separation and one-bit rates);
// --colour-path writes the set of the colour-path host (four and six inks, dither and diffusion).
#include <halftone/tools/ColourPathResources.h>
#include <halftone/tools/MonoPathResources.h>
#include <halftone/tools/ResourceSet.h>
#include <halftone/tools/SyntheticResources.h>

#include <platform/core/File.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: stipplex-resgen write FILE.plist [--compressed] [--demo] [--colour-path] [--mono-path] [--smb-version 2..5]\n"
        "       stipplex-resgen dump DIRECTORY [--compressed] [--demo] [--colour-path] [--mono-path] [--smb-version 2..5]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    std::string command = argv[1];
    std::filesystem::path target = argv[2];
    stipplex::tools::SyntheticResources resources;
    bool colourPath = false, monoPath = false, demo = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compressed") == 0)
            resources.compressed = true;
        else if (std::strcmp(argv[i], "--demo") == 0)
            demo = true;
        else if (std::strcmp(argv[i], "--colour-path") == 0)
            colourPath = true;
        else if (std::strcmp(argv[i], "--mono-path") == 0)
            monoPath = true;
        else if (std::strcmp(argv[i], "--smb-version") == 0 && i + 1 < argc)
            resources.colourSmb.version = resources.monoSmb.version = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (demo)
        resources.voidAndCluster();
    stipplex::tools::ResourceSet set = resources.build();
    stipplex::tools::SyntheticResources base = resources;
    if (colourPath) {
        stipplex::tools::ColourPathResources path(demo);
        path.base.compressed = resources.compressed;
        path.base.colourSmb.version = path.sixInkSmb.version = resources.colourSmb.version;
        path.base.monoSmb.version = resources.monoSmb.version;
        set = path.build();
        base = path.base;
    }
    if (monoPath) {
        // Colour mode 7 rows join the rows already there; the print-mode table is rebuilt with all of them.
        const stipplex::tools::MonoPathResources mono(base);
        const stipplex::tools::ResourceSet monoSet = mono.build();
        for (const auto& [number, bytes] : monoSet.resources())
            set.set(number, bytes);
    }
    if (command == "write") {
        auto written = set.writeFile(target);
        if (!written) {
            std::fprintf(stderr, "stipplex-resgen: %s\n", written.error().describe().c_str());
            return 1;
        }
        return 0;
    }
    if (command == "dump") {
        std::error_code error;
        std::filesystem::create_directories(target, error);
        for (const auto& [number, bytes] : set.resources()) {
            std::filesystem::path file = target / (std::to_string(number) + ".bin");
            std::string contents(bytes.begin(), bytes.end());
            auto written = platform::File::writeAtomically(file, contents);
            if (!written) {
                std::fprintf(stderr, "stipplex-resgen: %s\n", written.error().describe().c_str());
                return 1;
            }
        }
        return 0;
    }
    return usage();
}
