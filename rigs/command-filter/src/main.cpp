// The command filter of the maker's queues: carries out the command jobs ("application/vnd.cups-command")
// that the print dialog sends. On "com.norvo.ReportPrinterStatus" it asks the printer for its status
// through the I/O plug-in's wire protocol, removes the entries it posted before and posts the reply as
// stamped state-reason entries, or "offline-report" (beside the last reply it had, stamped anew) when the
// printer does not answer. It prints nothing, so the queue's backend has nothing to send.
//
//   command-filter JOB USER TITLE COPIES OPTIONS [FILE]
#include "StatusCommand.h"

#include <io-plugin/VEKWireClient.h>

#include <platform/core/File.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace commandfilter;

namespace {

constexpr int kFilterOK = 0;
constexpr int kFilterFailed = 1;

std::optional<std::string> readInput(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(buffer, std::size_t(got));
        if (text.size() > kCommandFileLimit)
            return std::nullopt;
    }
}

// Where the filter keeps what it posted for the queue: the scheduler's folder for its jobs' files.
std::filesystem::path recordPath()
{
    const char* folder = std::getenv("TMPDIR");
    const char* queue = std::getenv("PRINTER");
    std::string name = queue ? queue : "queue";
    for (char& c : name)
        if (c == '/' || c == '.')
            c = '_';
    return std::filesystem::path(folder && *folder ? folder : "/tmp") / ("command-filter-" + name + ".state");
}

PostedState readRecord()
{
    std::ifstream file(recordPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return parsePostedState(text.str());
}

void post(char sign, const std::string& reason)
{
    std::fprintf(stderr, "STATE: %c%s\n", sign, reason.c_str());
}

std::optional<std::string> askStatus()
{
    const char* uri = std::getenv("DEVICE_URI");
    auto endpoint = vekplugin::parseEndpoint(uri ? uri : "");
    if (!endpoint) {
        std::fprintf(stderr, "DEBUG: the device URI is no vekp://127.0.0.1:PORT address\n");
        return std::nullopt;
    }
    vekplugin::VEKWireClient client;
    if (!client.connect(*endpoint))
        return std::nullopt;
    return client.request(vekwire::Status);
}

void reportStatus()
{
    PostedState last = readRecord();
    for (const auto& entry : last.entries)
        post('-', entry);
    PostedState next;
    if (auto reply = askStatus(); reply && !reply->empty()) {
        next.replyHex = toHex(reply->substr(0, kReplyLimit));
        next.entries = replyEntries(*reply, dateStamp(std::time(nullptr)));
        post('-', std::string(kOfflineReason));
    } else {
        // The dialog takes "offline-report" only beside a reply newer than its request.
        std::fprintf(stderr, "INFO: The printer does not answer.\n");
        next.replyHex = last.replyHex;
        if (auto bytes = fromHex(last.replyHex))
            next.entries = replyEntries(*bytes, dateStamp(std::time(nullptr)));
        next.entries.emplace_back(kOfflineReason);
    }
    for (const auto& entry : next.entries)
        post('+', entry);
    if (!platform::File::writeAtomically(recordPath(), formatPostedState(next)))
        std::fprintf(stderr, "DEBUG: the record of the posted status was not written\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return kFilterFailed;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int input = argc == 7 ? ::open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (input < 0) {
        std::fprintf(stderr, "ERROR: Unable to open the command file.\n");
        return kFilterFailed;
    }
    auto text = readInput(input);
    auto commands = text ? parseCommandFile(*text) : std::nullopt;
    if (!commands) {
        std::fprintf(stderr, "ERROR: The job is no command file.\n");
        return kFilterFailed;
    }
    for (const auto& command : *commands) {
        if (command == kStatusCommand)
            reportStatus();
        else
            std::fprintf(stderr, "DEBUG: Command \"%s\" is not supported.\n", command.c_str());
    }
    return kFilterOK;
}
