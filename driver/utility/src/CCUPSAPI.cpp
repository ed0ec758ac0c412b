/*
 * Fetches a copy of a print queue's PPD file and removes it again; the caller passes the copy's
 * path to UnlinkPPDFile() when done.
 */
#include <driver/utility/CCUPSAPI.h>

#include <driver/utility/CCString.h>

#include <platform/print/PpdFile.h>

extern char** environ;

DriverStatus CCUPSAPI::CopyPrinterPPDFile(const char* queue, CCString* path, char** environment)
{
    if (!queue || !path)
        return kDriverMemFullErr;
    // A null environment means the one of this process.
    auto copy = platform::print::copyQueuePpd(queue, environment ? environment : environ);
    if (!copy)
        return kDriverMemFullErr;
    path->assign(*copy);
    return kDriverNoErr;
}

DriverStatus CCUPSAPI::UnlinkPPDFile(const char* path)
{
    if (path)
        platform::print::removeQueuePpdCopy(path);
    return kDriverNoErr;
}
