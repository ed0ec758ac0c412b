// The single-instance lock file in /tmp: a file whose first 4 bytes hold the owner's process ID.
// Nothing here creates it; the probe reads it and removes a stale one.
#pragma once

class CKLProcessStartCheck {
public:
    // 0 a living process holds the lock (its ID is returned), 2 no lock (absent, or stale and
    // removed), 1 an error.
    static int GetProcessIDForLockFile(const char* path, int& processID);
    // Removes the lock file of `name` when this process holds it.
    static void End(const char* name, bool flag);
    // "/tmp/" + the name with '/', ':' and '\' made '-'.
    static void MakeLockFilePath(const char* name, char* out, unsigned long size);
};
