// Stand-in installer: installs a sealed-archive package into a target folder and tells its progress
// the way "-verboseR" does: installer -pkg PACKAGE -target FOLDER [-verboseR]
#include <sealedarchive/SealedArchive.h>

#include <platform/core/File.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The whole package is read into memory at once, so this bounds that read: 2^30 bytes, or 1 GiB.
constexpr std::size_t packageLimit = std::size_t(1) << 30;

// The reason goes to stderr, while the fixed failure line goes to stdout with the progress lines.
// The status comes back unchanged so that main can return the call directly: 2 for a bad command
// line, 1 for an install that failed.
int refuse(const std::string& why, int status)
{
    std::fprintf(stderr, "installer: %s\n", why.c_str());
    std::printf("installer: The install failed.\n");
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::string package;
    std::string target;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A flag that comes last has no value after it, so it falls through to the
        // unknown-argument refusal.
        if (argument == "-pkg" && i + 1 < argc)
            package = argv[++i];
        else if (argument == "-target" && i + 1 < argc)
            target = argv[++i];
        else if (argument == "-verboseR" || argument == "-verbose")
            verbose = true;
        else
            return refuse("unknown argument " + argument, 2);
    }
    if (package.empty() || target.empty())
        return refuse("usage: installer -pkg PACKAGE -target FOLDER [-verboseR]", 2);
    // With line buffering, a reader on a pipe gets each progress line as it ends, not in one block
    // at exit. It has to be set before the first line is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The stem drops the folder and the last extension: "/tmp/Tool.pkg" is shown as "Tool".
    std::printf("installer: Package name is %s\n", std::filesystem::path(package).stem().c_str());
    std::printf("installer:PHASE:Preparing for installation...\n");
    std::error_code error;
    // The overload with an error code reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_directory(target, error))
        return refuse("the target " + target + " is not a folder", 1);
    auto bytes = platform::File::read(package, packageLimit);
    if (!bytes)
        return refuse("cannot read the package: " + bytes.error().describe(), 1);
    auto archive = sealedarchive::read(*bytes);
    if (!archive)
        return refuse("the package is damaged: " + archive.error().message(), 1);
    std::printf("installer:PHASE:Installing...\n");
    double total = static_cast<double>(archive->totalBytes);
    // With 512 of 2048 bytes written this prints "installer:%25.0". The test on the total keeps an
    // archive of zero bytes from dividing by zero.
    auto extracted = sealedarchive::extract(*archive, target, [&](std::uint64_t written) {
        if (verbose && total > 0)
            std::printf("installer:%%%.1f\n", 100.0 * static_cast<double>(written) / total);
    });
    if (!extracted)
        return refuse("cannot write the package's files: " + extracted.error().describe(), 1);
    // An archive of zero bytes prints no percentage while extracting, so a verbose reader gets the
    // closing value here.
    if (verbose)
        std::printf("installer:%%100.0\n");
    std::printf("installer:PHASE:The software was successfully installed.\n");
    std::printf("installer: The install was successful.\n");
    return 0;
}
