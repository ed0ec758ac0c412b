// The jobs the simulated printer receives: the print data of one plug-in connection is one job. While a
// job is open the printer reports itself busy, and the fixture's "printing" entry can make it run out of
// paper, open its cover or cancel the job at its panel part-way through. A finished job is kept as a
// file, replayed page by page into PNG pictures (through the middleware's command-stream replayer) and
// announced with one line, so that a test or the demo waits for that event. The stream is read a window
// of a few pages at a time and each page's picture is written before the next is made, so a job of any
// length replays in the memory of a few pages:
//
//   printer-sim job N end=clean|cut bytes=B pages=P [paper=WxHin|paper-refused=WxHin] [replay=FILE,FILE...]
//       [replay-errors=E]
//
// The fixture's entries (both optional):
//   "printing": { "code": 3,                  status code while printing (idle is the status sequence)
//                 "after": 4096,              bytes of a job after which the conditions begin
//                 "conditions": ["paper-out", "ready"] }   one per status request, the last one stays;
//                 "paper-out", "cover-open", "cancelled" (the job cancelled at the printer) or "ready"
//   "replay":   { "paper": [8.27, 11.69],     paper width and height in inches, where the stream names none
//                 "papers": [[4, 6], [4.14, 5.83]],   the sizes the printer takes (any when missing): a job
//                                             that names another paper is refused and not replayed
//                 "resolution": [720, 720],   used when the stream names none
//                 "topMargin": 0, "bitsPerPixel": 1,   bits a dot where the stream names no dot size
//                 "shrink": 4 }                picture pixels per printer pixels
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linewright {
struct DecodeResult;
}

namespace printersim {

enum class PrinterCondition { Ready, PaperOut, CoverOpen, Cancelled };

// The status code and error code a status reply carries.
struct StatusFields {
    std::uint8_t code = 4;
    std::uint8_t error = 0;
    bool operator==(const StatusFields&) const = default;
};

struct JobSummary {
    int number = 0;
    std::size_t bytes = 0;
    int pages = 0;
    bool clean = false;              // the stream ends with whole commands (text form: its end line)
    std::string ending;              // why it is not clean
    std::vector<std::filesystem::path> pictures;
    std::size_t replayErrors = 0;
    std::optional<std::array<double, 2>> paper;  // width and height in inches, as the stream names it
    bool paperRefused = false;                   // the printer does not take that paper

    std::string line() const;
};

class PrintJobs {
public:
    // A job's print data is kept in memory up to this size; what comes beyond is dropped and the job
    // ends as cut.
    static constexpr std::size_t maximumJobBytes = std::size_t(512) << 20;
    // Replay planes larger than this many printer pixels are not made.
    static constexpr std::int64_t maximumReplayPixels = std::int64_t(120) << 20;
    // The bytes of a job's stream decoded at once (more when one page is longer).
    static constexpr std::size_t replayWindowBytes = std::size_t(4) << 20;

    static platform::Expected<PrintJobs> fromFixture(const platform::Value& fixture);

    // Each finished job is written to "job-N.prn" in this folder.
    void setJobFolder(std::filesystem::path folder) { m_jobFolder = std::move(folder); }
    // Each finished job's pages are written as "job-N-page-M.png" in this folder.
    void setReplayFolder(std::filesystem::path folder) { m_replayFolder = std::move(folder); }
    bool keepsJobs() const { return !m_jobFolder.empty() || !m_replayFolder.empty(); }
    void setAnnouncer(std::function<void(const std::string&)> announce) { m_announce = std::move(announce); }
    // Tests shrink the window to see a job cross several of them.
    void setReplayWindow(std::size_t bytes) { m_replayWindow = std::max<std::size_t>(bytes, 1); }

    int begin();
    void append(int job, std::string_view bytes);
    JobSummary end(int job);

    // The fields of the next status reply while a job is open; nullopt when the printer is idle (its
    // fixture's status sequence answers then). Each call while a condition applies takes the next one.
    std::optional<StatusFields> statusWhilePrinting();

    // The fields a condition shows (a printing printer shows `busyCode` when ready).
    static StatusFields fieldsOf(PrinterCondition condition, std::uint8_t busyCode);

private:
    struct Job {
        std::string data;
        bool overflowed = false;
    };

    JobSummary summarise(int number, const Job& job) const;
    // Replays one page's commands (after a feed, the last colour selected before them first) into its
    // picture, the page's number counted from 1.
    void replayPage(linewright::DecodeResult& page, int number, std::int32_t resolution[2], JobSummary& summary) const;
    // Whether the printer takes paper of these sides (inches).
    bool takesPaper(const std::array<double, 2>& paper) const;

    std::uint8_t m_busyCode = 3;
    std::size_t m_after = 0;
    std::vector<PrinterCondition> m_conditions;
    std::size_t m_conditionIndex = 0;
    std::array<double, 2> m_paper {8.27, 11.69};
    std::vector<std::array<double, 2>> m_papers;
    std::array<std::int32_t, 2> m_resolution {720, 720};
    std::int32_t m_topMargin = 0;
    std::int32_t m_bitsPerPixel = 1;
    std::int32_t m_shrink = 4;
    std::size_t m_replayWindow = replayWindowBytes;

    std::filesystem::path m_jobFolder;
    std::filesystem::path m_replayFolder;
    std::function<void(const std::string&)> m_announce;
    std::map<int, Job> m_open;
    int m_lastNumber = 0;
};

} // namespace printersim
