// A library with its own copy of the utility sources, as the prefilter has: it hands out the address of
// its default file log, which must not be the filter library's.
#include <driver/utility/CFileLog.h>

extern "C" __attribute__((visibility("default"))) void* DriverUtilityPrivateCopyLog() { return &CFileLog::sDefaultFileLog; }
