// Stand-in disk-image tool: attaches a sealed-archive image as a folder and announces the mount.
//   hdiutil mount IMAGE -mountroot FOLDER [-nobrowse]
//   hdiutil eject VOLUME
#include <sealedarchive/SealedArchive.h>

#include <platform/core/File.h>
#include <platform/system/DesktopEvents.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// 1 GiB, the most that is read of an image file.
constexpr std::size_t imageLimit = std::size_t(1) << 30;

// Hands the status back so that callers can print and return in one statement: 1 for an operation
// that failed, 2 for a wrong command line.
int fail(const std::string& why, int status = 1)
{
    std::fprintf(stderr, "hdiutil: %s\n", why.c_str());
    return status;
}

// The name becomes one folder directly under the mount root. A slash or ".." would lead elsewhere,
// and an absolute name would replace the root when the paths are joined.
bool plainName(const std::string& name)
{
    return !name.empty() && name.size() < 256 && name.find('/') == std::string::npos && name != "." && name != "..";
}

int mount(const std::string& image, const fs::path& mountRoot)
{
    auto bytes = platform::File::read(image, imageLimit);
    if (!bytes)
        return fail("mount failed - " + bytes.error().describe());
    auto archive = sealedarchive::read(*bytes);
    if (!archive)
        return fail("mount failed - image not recognized: " + archive.error().message());
    // Without a volume name in the header the file name serves: "/tmp/Tools.dmg" would be attached
    // as "Tools".
    std::string volume = archive->header.count("volume") ? archive->header["volume"] : fs::path(image).stem().string();
    if (!plainName(volume))
        return fail("mount failed - the image names no usable volume");
    std::error_code error;
    // The status is taken without following links, so a mount root that is itself a symbolic link
    // is refused.
    if (!fs::is_directory(fs::symlink_status(mountRoot, error)))
        return fail("mount failed - the mount root " + mountRoot.string() + " is not a folder");
    // A volume of the same name already attached gets a number, as the system does.
    fs::path point = mountRoot / volume;
    // With "Tools" and "Tools 1" taken, the result is "Tools 2". A dangling link counts as taken
    // too, because links are not followed.
    for (int i = 1; fs::exists(fs::symlink_status(point, error)); ++i)
        point = mountRoot / (volume + " " + std::to_string(i));
    // Also false when the folder has appeared since the loop looked, so an existing folder is not
    // extracted into.
    if (!fs::create_directory(point, error))
        return fail("mount failed - cannot make " + point.string());
    // A partly extracted volume is removed again, so a failed mount leaves no folder that looks
    // attached.
    if (auto extracted = sealedarchive::extract(*archive, point); !extracted) {
        fs::remove_all(point, error);
        return fail("mount failed - " + extracted.error().describe());
    }
    std::printf("/dev/disk-image\t\t%s\n", point.c_str());
    std::fflush(stdout);
    auto announced = platform::DistributedNotificationCenter::defaultCenter().post(platform::DesktopEvents::volumeDidMountAnnouncement, {},
        platform::Value::dictionary({ { platform::DesktopEvents::devicePathKey, point.string() } }));
    // The volume stays attached in this case; the status 1 tells of the missing announcement
    // alone.
    if (!announced)
        return fail("attached " + point.string() + " but could not announce it: " + announced.error().describe());
    return 0;
}

int eject(const fs::path& volume)
{
    std::error_code error;
    auto status = fs::symlink_status(volume, error);
    if (!fs::is_directory(status))
        return fail("eject failed - no volume at " + volume.string());
    // A mounted volume is an extracted copy, so ejecting it means deleting the folder and
    // everything in it.
    fs::remove_all(volume, error);
    if (error)
        return fail("eject failed - " + error.message());
    std::printf("\"%s\" ejected.\n", volume.filename().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "mount" && argc >= 3) {
        fs::path mountRoot = "/Volumes";
        for (int i = 3; i < argc; ++i) {
            std::string argument = argv[i];
            // A "-mountroot" without a folder after it fails this test and is reported below as an
            // unknown option.
            if (argument == "-mountroot" && i + 1 < argc)
                mountRoot = argv[++i];
            else if (argument != "-nobrowse")
                return fail("unknown option " + argument, 2);
        }
        return mount(argv[2], mountRoot);
    }
    if (verb == "eject" && argc == 3)
        return eject(argv[2]);
    return fail("usage: hdiutil mount IMAGE -mountroot FOLDER [-nobrowse] | hdiutil eject VOLUME", 2);
}
