/*
 * Finds the nested cache folders the driver uses and makes them where asked. A getter names its
 * folder and passes the getter of its parent, so a call climbs to the caches folder from UPath and
 * comes back down through GetSubFolder, which applies its checks at each level. The log and debug
 * getters expect their own folder to exist, and their Path variants turn the result into a string.
 */
#include <driver/utility/UNorvoCache.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UPath.h>

#include "HostPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The item's own status, not that of what a link points to.
bool linkState(const CCFURL& parent, const DictionaryKey& name, struct stat* st)
{
    char path[1025];
    if (parent.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return false;
    auto host = host_path::resolve(std::string(path) + "/" + name.Text());
    // A false result covers both a missing item and a path that can't be resolved.
    return host && ::lstat(host->c_str(), st) == 0;
}

// The named folder inside the parent's folder (made, with `create`, where missing).
DriverStatus subFolderOf(DriverStatus (*parent)(CCFURL*, unsigned char), const char* name, CCFURL* folder, unsigned char create)
{
    if (!folder)
        return kDriverMemFullErr;
    CCFURL base;
    // create is handed up the chain, so a lookup with 0 makes no folder at any level.
    DriverStatus status = parent(&base, create);
    if (status != kDriverNoErr)
        return status;
    return UNorvoCache::GetSubFolder(base, name, folder, create);
}

// A folder that must exist already, inside the parent's folder (which is made where missing).
DriverStatus existingSubFolder(DriverStatus (*parent)(CCFURL*, unsigned char), const char* name, CCFURL* folder)
{
    if (!folder)
        return kDriverMemFullErr;
    CCFURL base;
    // The parents are made even when the named folder then turns out to be missing and the call
    // fails.
    DriverStatus status = parent(&base, 1);
    if (status != kDriverNoErr)
        return status;
    return UNorvoCache::GetSubFolder(base, name, folder, 0);
}

DriverStatus pathOf(DriverStatus (*folderOf)(CCFURL*), CCFString* path)
{
    if (!path)
        return kDriverMemFullErr;
    CCFURL folder;
    DriverStatus status = folderOf(&folder);
    if (status != kDriverNoErr)
        return status;
    return folder.CopyFileSystemPath(path, 1, kPathStylePOSIX);
}

} // namespace

DriverStatus UNorvoCache::GetSubFolder(const CCFURL& parent, const DictionaryKey& name, CCFURL* folder, unsigned char create)
{
    if (!folder || !name.IsValid())
        return kDriverMemFullErr;
    struct stat st {};
    if (linkState(parent, name, &st)) {
        // The status is that of the link itself, so a link is refused even when it leads to a
        // proper folder.
        if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
            return kDriverParamErr;
        // A folder someone else made in our place could hand our files to them: only our own, or one
        // of the administrator's that nobody else may change.
        bool ours = st.st_uid == ::geteuid();
        // A folder of user 0 with mode 0755 passes; with 0775 it doesn't, as its group could
        // change it, unless the process itself runs as that user.
        bool administrators = st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH));
        if (!ours && !administrators)
            return kDriverParamErr;
        return UFileManager::GetSubFile(parent, name, folder, 1);
    }
    if (!create)
        return kDriverParamErr;
    // 0700 keeps other users out. If something takes the name after the check above, the creation
    // fails and the new item isn't adopted.
    return UFileManager::CreateFolderWithMode(parent, name, folder, 0700);
}

DriverStatus UNorvoCache::GetNorvo(CCFURL* folder, unsigned char create)
{
    if (!folder)
        return kDriverMemFullErr;
    CCFURL caches;
    DriverStatus status = UPath::GetPath(1009, nullptr, &caches);
    if (status != kDriverNoErr)
        return status;
    return GetSubFolder(caches, "Norvo", folder, create);
}

DriverStatus UNorvoCache::GetIJPrinter(CCFURL* folder, unsigned char create)
{
    return subFolderOf(&GetNorvo, "IJPrinter", folder, create);
}

DriverStatus UNorvoCache::GetPrintCache(CCFURL* folder, unsigned char create)
{
    return subFolderOf(&GetIJPrinter, "PrintCache", folder, create);
}

DriverStatus UNorvoCache::GetTamskLog(CCFURL* folder) { return existingSubFolder(&GetIJPrinter, "TamskLog", folder); }
DriverStatus UNorvoCache::GetTamskLogPath(CCFString* path) { return pathOf(&GetTamskLog, path); }
DriverStatus UNorvoCache::GetNVpdftopdfDebug(CCFURL* folder)
{
    return existingSubFolder(&GetIJPrinter, "NVpdftopdfDebug", folder);
}
DriverStatus UNorvoCache::GetNVpdftopdfDebugPath(CCFString* path) { return pathOf(&GetNVpdftopdfDebug, path); }
