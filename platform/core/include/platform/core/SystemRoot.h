// Where the system's own paths ("/Library/...", "/Applications/...", "/private/tmp/...", "/usr/sbin/installer")
// live on this machine.
//
// Code keeps the paths as the system names them and passes them through resolve() at the point where a file
// is touched. They land under one system root: "/" unless the environment variable SUITE_SYSTEM_ROOT names
// another folder, or a test installed one (ScopedSystemRoot). The user's home, configuration, log and
// temporary folders follow the same root, so a sandboxed run never writes into the real home.
//
// An installation may keep a system folder elsewhere on this machine: its file "system-folders" in the
// suite's library folder under the root ("/usr/lib/norvo-inkjet/system-folders", read once per root) maps
// a system path to another system path, one "FROM TO" pair a line ("#" begins a comment), so an installed
// driver keeps "/Library/Printers" under "/usr/lib/..." as the machine's file system wants it, whichever
// program of the suite asks. A root without an installation has no such file.
//
// All functions are thread-safe. Functions that take host paths elsewhere in the platform layer (Bundle,
// DynamicLibrary) do not resolve again: resolve once, where the system path is written.
#pragma once

#include <platform/core/TestHook.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Thrown by resolve() for a path whose ".." would climb above the root.
class SystemPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SystemRoot {
public:
    static constexpr const char* environmentVariable = "SUITE_SYSTEM_ROOT";

    // The root folder, absolute and without a trailing separator unless it is "/".
    static std::filesystem::path root();

    // Maps a system path to the host path under the root:
    //   "/Library/X"      -> <root>/Library/X
    //   "Library/X"       -> <root>/Library/X   (relative paths are taken from the root too)
    //   "/private/tmp/X"  -> <root>/tmp/X       ("/private/{tmp,var,etc}" are the same folders as on the
    //                                             system that named them)
    //   "~/Library/X"     -> <home>/Library/X
    // "." and ".." are folded lexically; a ".." that would leave the root throws SystemPathError.
    // A path that already lies under a root other than "/" is returned as it is, so resolving twice is harmless.
    static std::filesystem::path resolve(std::string_view systemPath);
    // As resolve(), but nullopt where resolve() throws.
    static std::optional<std::filesystem::path> tryResolve(std::string_view systemPath);

    // The inverse of resolve() for a host path under the root ("<root>/Library/X" -> "/Library/X", and a
    // mapped folder back to the system path it stands for); nullopt for a path outside the root.
    static std::optional<std::string> systemPathOf(const std::filesystem::path& hostPath);

    // The system path of the installation's map of system folders.
    static std::string folderMapFile();

    // $HOME (else the password database's entry) resolved under the root.
    static std::filesystem::path homeFolder();
    // $XDG_CONFIG_HOME, else <home>/.config.
    static std::filesystem::path configFolder();
    // $XDG_STATE_HOME/log, else <home>/.local/state/log.
    static std::filesystem::path logFolder();
    // $TMPDIR, else /tmp, resolved under the root.
    static std::filesystem::path temporaryFolder();
};

// What ScopedSystemRoot puts in platform::TestHook in place of the environment's root.
struct SystemRootSetting {
    std::filesystem::path root;
};

// System folders kept at other system paths: {"/Library/Printers", "/usr/lib/x/Printers"}, in the order
// they are tried.
struct SystemFolderMap {
    std::vector<std::pair<std::string, std::string>> folders;

    // The pairs of a "system-folders" text; lines that are no pair of absolute paths are left out.
    static SystemFolderMap parse(std::string_view text);
};

// Installs a folder map for the lifetime of the guard (tests) in place of the installation's.
class ScopedSystemFolderMap {
public:
    explicit ScopedSystemFolderMap(SystemFolderMap map);

private:
    TestHook<SystemFolderMap>::Scoped m_scope;
};

// Installs a root for the lifetime of the guard (tests), restoring what was installed before.
class ScopedSystemRoot {
public:
    explicit ScopedSystemRoot(const std::filesystem::path& root);

private:
    TestHook<SystemRootSetting>::Scoped m_scope;
};

} // namespace platform
