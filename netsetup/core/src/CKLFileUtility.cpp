// Path operations.
#include <netsetup/core/CKLFileUtility.h>

#include <netsetup/core/CKLStdCLib.h>

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

bool CKLFileUtility::IsExist(const char* path, _KLFU_EXIST_MODE mode)
{
    struct stat status;
    if (!path || CKLStdCLib::Stat(path, &status) != 0)
        return false;
    bool folder = S_ISDIR(status.st_mode);
    if (mode == KLFU_EXIST_FOLDER)
        return folder;
    if (mode == KLFU_EXIST_FILE)
        return !folder;
    return true;
}

void CKLFileUtility::SplitFilePath(const char* path, CKLString& folder, CKLString& fileName)
{
    CKLString whole(path);
    int slash = whole.RFind("/");
    if (slash >= 1) {
        folder = whole.SubString(0, slash);
        fileName = whole.SubString(slash + 1);
        return;
    }
    folder = "";
    fileName = whole;
}

bool CKLFileUtility::DeleteFile(const char* path, int* error)
{
    if (path && CKLStdCLib::Remove(path) == 0)
        return true;
    if (error)
        *error = path ? errno : ENOENT;
    return false;
}

CKLString CKLFileUtility::GetAppPath()
{
    // The bundle finds itself through the object that holds this very function.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&CKLFileUtility::GetAppPath), &info) || !info.dli_fname)
        return CKLString();
    CKLString path(info.dli_fname);
    if (path.GetLength() > 1023)
        return CKLString();
    int slash = path.RFind("/");
    return slash < 0 ? path : path.SubString(0, slash);
}

CKLString CKLFileUtility::GetDefaultResourcePath()
{
    CKLString app = GetAppPath();
    int slash = app.RFind("/");
    if (slash < 0)
        return CKLString("Resources");
    CKLString result = app.SubString(0, slash);
    result += "/Resources";
    return result;
}

CKLString CKLFileUtility::MakeFilePath(const char* folder, const char* fileName)
{
    CKLString result(folder);
    if (result.GetLength() > 0 && result[result.GetLength() - 1] != '/')
        result += "/";
    result += fileName;
    return result;
}
