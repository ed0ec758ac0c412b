// linewright-resgen: writes one of the synthetic resource sets as the property list a host reads
// into its resource dictionary ("1000" and so on to big-endian data).
// Usage: linewright-resgen write FILE.plist band|interleaved|two-pass
#include "ResourceSetBuilder.h"

#include <platform/core/PropertyList.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "write") {
        std::fprintf(stderr, "usage: linewright-resgen write FILE.plist band|interleaved|interleaved-fixed-dot|two-pass\n");
        return 2;
    }
    linewright::ResourceSetBuilder set;
    if (!linewright::ResourceSetBuilder::preset(argv[3], &set)) {
        std::fprintf(stderr, "linewright-resgen: unknown preset %s\n", argv[3]);
        return 2;
    }
    auto written = platform::PropertyList::writeFile(set.dictionary(), argv[2], platform::PropertyListFormat::Xml);
    if (!written) {
        std::fprintf(stderr, "linewright-resgen: %s\n", written.error().describe().c_str());
        return 1;
    }
    return 0;
}
