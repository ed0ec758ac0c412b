// Single-instance lock file.
#include <netsetup/core/CKLProcessStartCheck.h>

#include <netsetup/core/CKLStdCLib.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int CKLProcessStartCheck::GetProcessIDForLockFile(const char* path, int& processID)
{
    processID = -1;
    int descriptor = CKLStdCLib::Open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (descriptor < 0)
        return errno == ENOENT ? 2 : 1;
    int id = -1;
    long n = CKLStdCLib::Read(descriptor, &id, sizeof id);
    CKLStdCLib::Close(descriptor);
    if (n != static_cast<long>(sizeof id))
        return 1;
    processID = id;
    // Only a positive ID names one process; 0 and negatives would address process groups.
    bool alive = id > 0 && (::kill(id, 0) == 0 || errno == EPERM);
    if (alive)
        return 0;
    return CKLStdCLib::Remove(path) == 0 ? 2 : 1;
}

void CKLProcessStartCheck::MakeLockFilePath(const char* name, char* out, unsigned long size)
{
    std::string path = "/tmp/";
    for (const char* p = name ? name : ""; *p; ++p)
        path += (*p == '/' || *p == ':' || *p == '\\') ? '-' : *p;
    CKLStdCLib::Sprintf(out, size, "%s", path.c_str());
}

void CKLProcessStartCheck::End(const char* name, bool)
{
    char path[1024];
    MakeLockFilePath(name, path, sizeof path);
    int id = -1;
    if (GetProcessIDForLockFile(path, id) == 0 && id == static_cast<int>(::getpid()))
        CKLStdCLib::Remove(path);
}
