// The print road of the end-to-end print tests: a sandbox with the driver installed in a system root, the
// simulated printer and a private CUPS scheduler with the driver's queue for it; jobs printed on it, their
// states read over IPP and the printer's lines on them.
#pragma once

#include <testing/PdfFixture.h>
#include <testing/PrivateCupsServer.h>
#include <testing/SimulatedPrinter.h>

#include <demo/PngPicture.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace print_road {

namespace fs = std::filesystem;

inline constexpr int kResolution = 720;
inline constexpr int kWidth = 2880;   // 4 x 6 in at the print modes' resolution
inline constexpr int kHeight = 4320;
inline constexpr auto kLimit = std::chrono::minutes(3);
inline constexpr auto kAnswerWait = std::chrono::milliseconds(10000);

inline std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct JobState {
    int state = 0;
    std::string reasons;
    std::string printerMessage;
    int impressions = -1;
};

// A sandbox with the driver installed in a system root, the simulated printer and a private scheduler
// with the driver's queue for it.
class PrintRoad {
public:
    explicit PrintRoad(const std::string& printerFixture)
    {
        char pattern[] = "/tmp/print-road-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_folder = pattern;
        // The scheduler runs the job's programs as its own user, who reads the driver's files in here.
        fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(root() / "Library");
        fs::create_directories(m_folder / "jobs");
        fs::create_directories(m_folder / "pages");
        fs::copy(fs::path(PRINT_ROAD_QUEUE_ROOT) / "Library", root() / "Library", fs::copy_options::recursive);
        std::ofstream(m_folder / "printer.json") << printerFixture;
        m_printer = std::make_unique<SimulatedPrinter>((m_folder / "printer.json").string(),
            SimulatorLaunch { {}, { "--job-dir", (m_folder / "jobs").string(), "--replay-dir", (m_folder / "pages").string() } });
        PrivateCupsServer::Options options;
        options.programs = PRINT_ROAD_QUEUE_CUPS;
        options.environment = {{"SUITE_SYSTEM_ROOT", root().string()},
            {"SUITE_BUNDLE_PATH", (root() / "Library/Printers/NORVO/QELSupport").string()},
            {"LSAN_OPTIONS", std::string("suppressions=") + PRINT_ROAD_LSAN_SUPPRESSIONS},
            // A printer that does not answer holds its job after this long.
            {"SUITE_PRINTER_ANSWER_WAIT_MS", std::to_string(kAnswerWait.count())}};
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            options.environment.emplace_back("ASAN_OPTIONS", asan);
        m_server = std::make_unique<PrivateCupsServer>(options);
        if (!m_printer->endpoint().empty() && m_server->isReady())
            m_ready = m_server->addDeviceQueue(kQueue, "vekp://" + m_printer->endpoint(), PRINT_ROAD_QUEUE_PPD);
    }
    ~PrintRoad()
    {
        m_server.reset();
        m_printer.reset();
        std::error_code error;
        if (!m_folder.empty())
            fs::remove_all(m_folder, error);
    }

    bool isReady() const { return m_ready; }
    // Another queue of the same driver, for a device at `uri`.
    bool addQueue(const std::string& name, const std::string& uri)
    {
        return m_server->addDeviceQueue(name, uri, PRINT_ROAD_QUEUE_PPD);
    }
    // The scheduler's page log: one line per page a filter reported.
    std::string pageLog() const { return contentsOf(m_server->folder() / "log/page_log"); }
    // The scheduler's error log, where the job's programs' messages land.
    std::string errorLog() const { return contentsOf(m_server->errorLog()); }
    fs::path root() const { return m_folder / "root"; }
    const fs::path& folder() const { return m_folder; }
    SimulatedPrinter& printer() { return *m_printer; }
    fs::path jobFile(int number) const { return m_folder / "jobs" / ("job-" + std::to_string(number) + ".prn"); }
    // The pages of the printer's job `number` as the printer replayed them (a quarter of its resolution),
    // in order; empty when it replayed none.
    std::vector<suite_demo::RgbPicture> replayedPictures(int number) const
    {
        std::vector<suite_demo::RgbPicture> pages;
        for (int page = 1;; ++page) {
            suite_demo::RgbPicture picture;
            const fs::path file = m_folder / "pages" / ("job-" + std::to_string(number) + "-page-" + std::to_string(page) + ".png");
            if (!suite_demo::readPng(file.string(), &picture))
                return pages;
            pages.push_back(std::move(picture));
        }
    }

    // Submits a file with the options ("name=value ..."); 0 when the scheduler refuses it.
    int print(const fs::path& file, const std::string& options, const char* queue = kQueue)
    {
        cups_option_t* parsed = nullptr;
        int count = cupsParseOptions(options.c_str(), 0, &parsed);
        int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue, file.c_str(), "print road", count, parsed);
        cupsFreeOptions(count, parsed);
        return job;
    }

    // The queue's attributes as text (several values joined by ","), read over IPP.
    static std::map<std::string, std::string> printerAttributes(const char* queue = kQueue)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        std::map<std::string, std::string> attributes;
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
            if (!ippGetName(attribute))
                continue;
            char text[2048];
            ippAttributeString(attribute, text, sizeof text);
            attributes[ippGetName(attribute)] = text;
        }
        ippDelete(response);
        return attributes;
    }

    JobState state(int job) const
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        JobState result;
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            result.state = ippGetInteger(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(a); ++i)
                result.reasons += std::string(i ? "," : "") + ippGetString(a, i, nullptr);
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            result.printerMessage = ippGetString(a, 0, nullptr);
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-impressions-completed", IPP_TAG_INTEGER))
            result.impressions = ippGetInteger(a, 0);
        ippDelete(response);
        return result;
    }

    // Waits until the job's state satisfies `done`, woken by what the printer writes or every 100 ms, and
    // gathers the printer's job lines meanwhile; the state last read.
    template <class Predicate>
    JobState waitFor(int job, Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        JobState current = state(job);
        while (!done(current) && std::chrono::steady_clock::now() < deadline) {
            if (auto line = m_printer->nextLine(std::chrono::milliseconds(100)); line.starts_with("printer-sim job "))
                m_jobLines.push_back(line);
            current = state(job);
        }
        return current;
    }
    // The printer's line on its next finished job.
    std::string jobLine()
    {
        if (m_jobLines.empty()) {
            for (auto line = m_printer->nextLine(kLimit); !line.empty(); line = m_printer->nextLine(kLimit))
                if (line.starts_with("printer-sim job "))
                    return line;
            return {};
        }
        std::string line = m_jobLines.front();
        m_jobLines.erase(m_jobLines.begin());
        return line;
    }

    static constexpr const char* kQueue = "NV_Demo_300";

private:
    fs::path m_folder;
    std::unique_ptr<SimulatedPrinter> m_printer;
    std::unique_ptr<PrivateCupsServer> m_server;
    bool m_ready = false;
    std::vector<std::string> m_jobLines;
};

// A PDF of `pages` 4 x 6 in pages, each with a black bar at a height of its own.
inline std::string barPages(int pages)
{
    PdfFixture fixture;
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        const int number = fixture.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 288 432] /Contents "
            + std::to_string(4 + 2 * page) + " 0 R >>");
        fixture.add(PdfFixture::stream("0 g 36 " + std::to_string(360 - 60 * page) + " 216 36 re f"));
        kids += std::to_string(number) + " 0 R ";
    }
    fixture.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    const auto bytes = fixture.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The demo model's printer: it reads two bits a dot (small, medium and large dots) unless the stream
// names a fixed dot size.
inline const std::string kTwoWayPrinter = R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
    "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;", "status": {"codes": [4]},
    "replay": {"bitsPerPixel": 2}})";

} // namespace print_road
