// C-library wrappers.
#include <netsetup/core/CKLStdCLib.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

void* CKLStdCLib::Memcpy(void* destination, const void* source, size_t count) { return std::memcpy(destination, source, count); }
void* CKLStdCLib::Memset(void* destination, int value, size_t count) { return std::memset(destination, value, count); }
int CKLStdCLib::Memcmp(const void* a, const void* b, size_t count) { return std::memcmp(a, b, count); }

int CKLStdCLib::Sprintf(char* buffer, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int r = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return r;
}

FILE* CKLStdCLib::Fopen(const char* path, const char* mode) { return std::fopen(path, mode); }
int CKLStdCLib::Fclose(FILE* file) { return std::fclose(file); }
int CKLStdCLib::Fflush(FILE* file) { return std::fflush(file); }
int CKLStdCLib::Feof(FILE* file) { return std::feof(file); }
size_t CKLStdCLib::Fread(void* buffer, size_t size, size_t count, FILE* file) { return std::fread(buffer, size, count, file); }
size_t CKLStdCLib::Fwrite(const void* buffer, size_t size, size_t count, FILE* file) { return std::fwrite(buffer, size, count, file); }
int CKLStdCLib::Ferror(FILE* file) { return std::ferror(file); }
int CKLStdCLib::Fseek(FILE* file, int offset, int origin) { return std::fseek(file, offset, origin); }
long CKLStdCLib::Ftell(FILE* file) { return std::ftell(file); }
int CKLStdCLib::Close(int descriptor) { return ::close(descriptor); }
struct tm* CKLStdCLib::LocalTime(const time_t* time, struct tm* result) { return ::localtime_r(time, result); }
time_t CKLStdCLib::MkTime(struct tm* broken) { return std::mktime(broken); }
time_t CKLStdCLib::Time(time_t* out) { return std::time(out); }
int CKLStdCLib::GetTimeOfDay(struct timeval* time, void* zone) { return ::gettimeofday(time, static_cast<struct timezone*>(zone)); }
int CKLStdCLib::Stat(const char* path, struct stat* status) { return ::stat(path, status); }
int CKLStdCLib::Remove(const char* path) { return std::remove(path); }
int CKLStdCLib::Open(const char* path, int flags, int permissions) { return ::open(path, flags, permissions); }
long CKLStdCLib::Write(int descriptor, const void* buffer, size_t count) { return ::write(descriptor, buffer, count); }
long CKLStdCLib::Read(int descriptor, void* buffer, size_t count) { return ::read(descriptor, buffer, count); }

int CKLStdCLib::WaitReadable(int descriptor, int milliseconds)
{
    return WaitEvents(descriptor, POLLIN, milliseconds, nullptr);
}

int CKLStdCLib::WaitEvents(int descriptor, short events, int milliseconds, const std::atomic<bool>* cancel)
{
    // The deadline lives on the platform clock; poll waits in short slices so that a test clock
    // that is advanced ends the wait, while data on the descriptor still wakes it at once.
    auto& clock = platform::Clock::current();
    auto deadline = clock.now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    for (;;) {
        if (cancel && cancel->load())
            return -2;
        int slice = 10;
        if (milliseconds >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now()).count();
            slice = static_cast<int>(std::clamp<long long>(left, 0, 10));
        }
        pollfd entry{descriptor, events, 0};
        int r = ::poll(&entry, 1, slice);
        if (r > 0)
            return 1;
        if (r < 0 && errno != EINTR)
            return -1;
        if (milliseconds >= 0 && clock.now() >= deadline)
            return 0;
    }
}
