// The queue's PPD from the CUPS side.
#pragma once

#include <driver/utility/DriverStatus.h>

class CCString;

class CCUPSAPI {
public:
    virtual ~CCUPSAPI() = default;
    // A private temporary copy of the queue's PPD ($PPD of the filter's environment, else the server's),
    // its path in `path`; -108 when there is none. The copy is the caller's to delete with UnlinkPPDFile;
    // the queue's own PPD is never handed out, so deleting the result cannot harm the queue.
    DriverStatus CopyPrinterPPDFile(const char* queue, CCString* path, char** environment = nullptr);
    // Deletes a copy made by CopyPrinterPPDFile; other paths are left alone. Always 0.
    DriverStatus UnlinkPPDFile(const char* path);
};
