// suite-demo-photo: the photo step of the walk-through. `document FILE.pdf` writes the photo page (a
// portrait whose eyes the flash lit red, and a red scarf); `compare OFF.png ON.png BOTH.png` compares the
// printer's replay of that page printed with the photo passes off and on, says what changed and writes
// the two side by side.
#include <demo/PhotoComparison.h>
#include <demo/PngPicture.h>
#include <demo/SampleDocument.h>

#include <platform/core/File.h>

#include <cstdio>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: suite-demo-photo document FILE.pdf\n"
                         "       suite-demo-photo compare OFF.png ON.png BOTH.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "document") {
        auto written = platform::File::writeAtomically(argv[2], suite_demo::photoDocument());
        if (!written) {
            std::fprintf(stderr, "suite-demo-photo: %s\n", written.error().describe().c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 5 || std::string(argv[1]) != "compare")
        return usage();
    suite_demo::RgbPicture off, on;
    if (!suite_demo::readPng(argv[2], &off) || !suite_demo::readPng(argv[3], &on)) {
        std::fprintf(stderr, "suite-demo-photo: %s or %s is no PNG picture\n", argv[2], argv[3]);
        return 1;
    }
    // The replayed pages show the whole sheet, whatever the printer's shrinking.
    suite_demo::PhotoChanges changes;
    if (!suite_demo::comparePhotoPages(off, on, off.width / suite_demo::kSamplePageWidth, &changes)) {
        std::fprintf(stderr, "suite-demo-photo: the two pages are not the same sheet (%dx%d, %dx%d)\n", off.width,
            off.height, on.width, on.height);
        return 1;
    }
    std::fputs(changes.describe().c_str(), stdout);
    if (!suite_demo::writePng(argv[4], suite_demo::sideBySide(off, on))) {
        std::fprintf(stderr, "suite-demo-photo: cannot write %s\n", argv[4]);
        return 1;
    }
    if (!changes.asExpected()) {
        std::fprintf(stderr, "suite-demo-photo: the passes did not change the page as they should\n");
        return 1;
    }
    return 0;
}
