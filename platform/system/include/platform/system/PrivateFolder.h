// Folders that content passes through on its way to a step run as root.
//
// Such content must be the user's own all the way down: a folder another user may write into lets that
// user swap a package or a manual for another between the moment it was put there and the moment root
// takes it. checkTrusted() walks a host path from the system root down and refuses a link, an entry that
// belongs neither to this user nor to root, and a folder others may write into unless it is sticky (as
// the shared temporary folder is), in which case the entry below it must still be this user's or root's.
// The system root itself is taken as given. Everything here acts on host paths (already resolved).
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class PrivateFolder {
public:
    static constexpr std::string_view errorDomain = "platform.private-folder";
    enum ErrorCode : std::int64_t {
        IsLink = 1,          // a component is a symbolic link
        ForeignOwner = 2,    // a component belongs to another user
        OpenToOthers = 3,    // others may write into a component
        NotAFolder = 4,      // a component that must be a folder is not one
        CreateFailed = 5,    // the folder could not be made
    };

    // A new folder "<parent>/<prefix>XXXXXX" of mode 0700 (mkdtemp), after checking `parent`.
    static Expected<std::filesystem::path> create(const std::filesystem::path& parent, std::string_view prefix);
    // Makes every missing folder of `path` with mode 0700, then checks the whole path.
    static Expected<void> makeFolders(const std::filesystem::path& path);
    // Whether content at `path` may go to a step run as root (see above). A missing last component is
    // not an error: nothing can be swapped in where nothing is.
    static Expected<void> checkTrusted(const std::filesystem::path& path);
    // checkTrusted(), and every entry below a folder too.
    static Expected<void> checkTrustedTree(const std::filesystem::path& path);
};

} // namespace platform
