// How a job that the filter could not print ends, shared by the filter and the queue's backend.
//
// The filter talks to the printer itself, so the scheduler learns why a job failed only from the
// programs' exit codes, and it gives the backend's codes their meaning (retry later, cancel the job),
// while any filter failure merely stops the job. So the filter leaves the backend code of its failure in
// the scheduler's temporary folder, named by the job, where the backend reads it once the filter's output
// has ended, removes it and exits with the same code. From its start until it ends the filter leaves
// "unfinished" there: a filter that is killed, and the scheduler counts a filter killed by SIGTERM or
// SIGKILL as one that ended well, never says how the job went.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace job_outcome {

// The backend exit codes of the scheduler's backend interface.
constexpr int kCancelJob = 5; // the job cannot print: it ends, the queue goes on
constexpr int kRetryJob = 6;  // the printer is away for now: the job is tried again later
// What Take answers for a job whose filter began it and never ended it.
constexpr int kUnfinished = -1;
constexpr const char* kUnfinishedText = "unfinished";

// "<TMPDIR>/<job>.vekp-outcome"; none without TMPDIR or with a job name that is no number.
inline std::optional<std::string> Path(const std::string& job)
{
    const char* folder = std::getenv("TMPDIR");
    if (!folder || !*folder || job.empty() || job.size() > 18 || job.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::string(folder) + "/" + job + ".vekp-outcome";
}

// Written beside and renamed, so the backend never reads half of it.
inline bool Write(const std::string& job, const std::string& text)
{
    auto path = Path(job);
    if (!path)
        return false;
    const std::string temporary = *path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    bool written = std::fprintf(file, "%s\n", text.c_str()) > 0;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The filter begins the job, and ends it by leaving its code or by clearing the mark.
inline bool Begin(const std::string& job) { return Write(job, kUnfinishedText); }
inline bool Leave(const std::string& job, int code) { return Write(job, std::to_string(code)); }
inline void Clear(const std::string& job)
{
    if (auto path = Path(job))
        ::unlink(path->c_str());
}

// The code left for the job, or kUnfinished, removed as it is read; none when nothing (or nothing known)
// was left.
inline std::optional<int> Take(const std::string& job)
{
    auto path = Path(job);
    if (!path)
        return std::nullopt;
    std::FILE* file = std::fopen(path->c_str(), "r");
    if (!file)
        return std::nullopt;
    char text[32] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    ::unlink(path->c_str());
    const std::string line = read ? std::string(text, std::strcspn(text, "\n")) : std::string();
    if (line == kUnfinishedText)
        return kUnfinished;
    if (line == std::to_string(kCancelJob))
        return kCancelJob;
    if (line == std::to_string(kRetryJob))
        return kRetryJob;
    return std::nullopt;
}

// Waits until the scheduler has read everything written to its status pipe (standard error), so that it
// has taken the job's message before it learns that a program of the job failed: a failure it sees first
// becomes the job's message ("Filter failed") in place of the program's own words. Returns at once where
// standard error is no pipe; the bound (5 s) only guards against a scheduler that stopped reading.
inline void AwaitMessagesRead()
{
    for (int step = 0; step < 500; ++step) {
        int unread = 0;
        if (::ioctl(STDERR_FILENO, FIONREAD, &unread) != 0 || unread <= 0)
            return;
        ::poll(nullptr, 0, 10);
    }
}

} // namespace job_outcome
