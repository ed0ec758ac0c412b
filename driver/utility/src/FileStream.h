// The platform object behind the read and write streams: a file descriptor on a path.
#pragma once

#include <platform/core/Object.h>

#include <string>
#include <unistd.h>

class FileStream final : public platform::Object {
public:
    FileStream(std::string hostPath, bool append) : m_path(std::move(hostPath)), m_append(append) {}
    const std::string& path() const { return m_path; }
    bool append() const { return m_append; }
    int fd = -1;
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    static FileStream* of(void const* ref);

private:
    ~FileStream() override { close(); }
    std::string m_path;
    bool m_append;
};
