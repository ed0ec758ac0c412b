// The calling thread's own processor time in seconds: on a shared machine, time that other work
// takes is counted against neither side of a benchmark's ratio.
#pragma once

#include <ctime>

inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
