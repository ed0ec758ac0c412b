/*
 * Appends bytes to a file through POSIX calls, going on after short or interrupted writes; any
 * other failure, even at close, gives false, and bytes already written stay in the file.
 */
#include "PrintOutput.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace printersim {

bool appendPrintData(const std::string& path, std::string_view bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return ::close(fd) == 0;
}

} // namespace printersim
