// Whole-file reads with a limit, and writes through a temporary file and a rename.
#include <platform/core/File.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, so that an error of close (a late write error on some file systems) is seen.
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

} // namespace

Expected<std::string> File::read(const std::filesystem::path& path, std::size_t maxSize)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return Error::posix(errno, "cannot open " + path.string());
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return Error::posix(errno, "cannot examine " + path.string());
    if (S_ISDIR(status.st_mode))
        return Error::posix(EISDIR, "cannot read " + path.string());
    if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > maxSize)
        return Error::posix(EFBIG, path.string() + " is larger than " + std::to_string(maxSize) + " bytes");

    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return Error::posix(errno, "cannot read " + path.string());
        }
        if (count == 0)
            break;
        // Files that grow while read, and pipes, are held to the same limit.
        if (contents.size() + static_cast<std::size_t>(count) > maxSize)
            return Error::posix(EFBIG, path.string() + " is larger than " + std::to_string(maxSize) + " bytes");
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    return contents;
}

Expected<void> File::writeAtomically(const std::filesystem::path& path, std::string_view contents,
    std::optional<unsigned> wanted)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return Error::posix(errno, "cannot create a temporary file beside " + path.string());

    const auto fail = [&](int error, const std::string& what) -> Expected<void> {
        ::unlink(temporary.c_str());
        return Error::posix(error, what);
    };

    // Keep the mode of the file being replaced; a new file is readable by all, as open(2) with 0644 would
    // give under the common umask.
    struct stat existing {};
    const mode_t mode = wanted ? mode_t(*wanted & 07777)
        : ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd.get(), mode) != 0)
        return fail(errno, "cannot set the mode of " + temporary);

    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count = ::write(fd.get(), contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, "cannot write " + temporary);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno, "cannot flush " + temporary);
    if (fd.close() != 0)
        return fail(errno, "cannot close " + temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno, "cannot replace " + path.string());

    // Make the rename itself durable; a failure here loses nothing that was there before.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
    return {};
}

} // namespace platform
