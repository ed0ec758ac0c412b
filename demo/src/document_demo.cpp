// suite-demo-document: writes the sample document the walk-through prints (three pages: text, gradients,
// a picture).
// Usage: suite-demo-document FILE.pdf
#include <demo/SampleDocument.h>

#include <platform/core/File.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: suite-demo-document FILE.pdf\n");
        return 2;
    }
    auto written = platform::File::writeAtomically(argv[1], suite_demo::sampleDocument());
    if (!written) {
        std::fprintf(stderr, "suite-demo-document: %s\n", written.error().describe().c_str());
        return 1;
    }
    return 0;
}
