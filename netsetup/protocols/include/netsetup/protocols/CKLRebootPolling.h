// Follows a restarting printer: polls it over each of its paths, cycle after cycle, until one
// path answers, the overall limit passes (EKLTimeoutException) or the poll is stopped
// (EKLStopFunctionException).
//
// A cycle sends a path's packet list and waits for the reply with the cycle's time-out, chosen
// from the time-out list by the time elapsed so far ("threshold,timeout|..."; a negative threshold
// always matches). Every wait reads the platform clock. Stop may be called from another thread.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/Forward.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

class CKLRebootPolling {
public:
    CKLRebootPolling();
    virtual ~CKLRebootPolling();

    // `instance` sends `list` for the path called `name`; both are borrowed.
    void AddPath(const char* name, CKLPC* instance, CKLPCPacketList* list);
    void SetMaxTimeout(int milliseconds) { m_maxTimeout = milliseconds; }
    void SetAllElapsedTime(int milliseconds) { m_allElapsedTime = milliseconds; }
    // Entries without "," are skipped; a part that is not a number reads as 0.
    void SetTimeoutList(const char* text);
    int GetCycleTimeout(int elapsedMilliseconds) const;

    // The name of the path that answered.
    virtual CKLString RebootPolling(CKLTarget* target);
    virtual void Stop() { m_stop = true; }

private:
    struct Path {
        std::string name;
        CKLPC* instance;
        CKLPCPacketList* list;
    };
    std::vector<Path> m_paths;
    std::vector<std::pair<int, int>> m_timeouts;
    int m_maxTimeout;
    int m_allElapsedTime;
    std::atomic<bool> m_stop;
};
