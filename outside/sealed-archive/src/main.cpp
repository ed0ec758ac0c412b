// Makes a sealed archive of a folder: sealed-archive create OUT FOLDER [KEY=VALUE ...]
#include <sealedarchive/SealedArchive.h>

#include <platform/core/File.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] to argv[3] exist afterwards. Exit code 2 means bad
    // arguments, 1 a failed run.
    if (argc < 4 || std::strcmp(argv[1], "create") != 0) {
        std::fprintf(stderr, "usage: %s create OUT FOLDER [KEY=VALUE ...]\n", argv[0]);
        return 2;
    }
    std::map<std::string, std::string> header;
    for (int i = 4; i < argc; ++i) {
        std::string entry = argv[i];
        auto equals = entry.find('=');
        // A line feed would split the header line in the archive. An empty value is allowed.
        if (equals == std::string::npos || equals == 0 || entry.find('\n') != std::string::npos) {
            std::fprintf(stderr, "%s: not KEY=VALUE: %s\n", argv[0], argv[i]);
            return 2;
        }
        // Only the first "=" divides: "a=b=c" gives key "a" and value "b=c". A repeated key keeps
        // its last value.
        header[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    auto archive = sealedarchive::write(argv[3], header);
    if (!archive) {
        std::fprintf(stderr, "%s: %s\n", argv[0], archive.error().describe().c_str());
        return 1;
    }
    if (auto written = platform::File::writeAtomically(argv[2], *archive); !written) {
        std::fprintf(stderr, "%s: %s\n", argv[0], written.error().describe().c_str());
        return 1;
    }
    return 0;
}
