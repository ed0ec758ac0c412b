/*
 * Resolves a file URL to an absolute path through its chain of bases, or the current folder, and
 * recovers the typed object from a plain reference.
 */
#include "FileURL.h"

#include <driver/utility/UPlatformRef.h>

#include <unistd.h>

std::string FileURL::absolutePath() const
{
    std::string result;
    if (!m_path.empty() && m_path[0] == '/') {
        result = m_path;
    } else {
        std::string parent;
        if (m_base) {
            parent = m_base->absolutePath();
        } else {
            char cwd[4096];
            parent = getcwd(cwd, sizeof cwd) ? cwd : "/";
        }
        // An empty path means the parent itself; under "/" no second slash is added, so "a" gives
        // "/a".
        result = m_path.empty() ? parent : (parent == "/" ? "/" + m_path : parent + "/" + m_path);
    }
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

FileURL* FileURL::of(void const* ref)
{
    return dynamic_cast<FileURL*>(UPlatformRef::ObjectOf(ref));
}
