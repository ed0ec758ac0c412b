// Plain wrappers of C-library calls: each calls the function of the same role and returns its
// result unchanged; none takes a lock.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <sys/time.h>

class CKLStdCLib {
public:
    static void* Memcpy(void* destination, const void* source, size_t count);
    static void* Memset(void* destination, int value, size_t count);
    static int Memcmp(const void* a, const void* b, size_t count);
    // Formats into a buffer of `size` bytes; the text is cut to fit and always terminated.
    // Returns what vsnprintf returns (the untruncated length, or a negative value on error).
    static int Sprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static FILE* Fopen(const char* path, const char* mode);
    static int Fclose(FILE* file);
    static int Fflush(FILE* file);
    static int Feof(FILE* file);
    static size_t Fread(void* buffer, size_t size, size_t count, FILE* file);
    static size_t Fwrite(const void* buffer, size_t size, size_t count, FILE* file);
    static int Ferror(FILE* file);
    static int Fseek(FILE* file, int offset, int origin);
    static long Ftell(FILE* file);
    static int Close(int descriptor);
    // The reentrant form: fills the caller's record instead of the C library's shared one.
    static struct tm* LocalTime(const time_t* time, struct tm* result);
    static time_t MkTime(struct tm* broken);
    static time_t Time(time_t* out);
    static int GetTimeOfDay(struct timeval* time, void* zone);
    static int Stat(const char* path, struct stat* status);
    static int Remove(const char* path);
    static int Open(const char* path, int flags, int permissions);
    static long Write(int descriptor, const void* buffer, size_t count);
    static long Read(int descriptor, void* buffer, size_t count);

    // Waits until the descriptor is readable or `milliseconds` have passed on the platform clock
    // (-1 waits without limit). 1 readable, 0 time-out, -1 error (errno set).
    static int WaitReadable(int descriptor, int milliseconds);
    // The same for any poll events; a set `cancel` ends the wait with -2 within a slice.
    static int WaitEvents(int descriptor, short events, int milliseconds, const std::atomic<bool>* cancel);
};
