// The CUPS backend of "vekp://127.0.0.1:PORT" queues. The filter writes the job's command stream to the
// printer itself, through the I/O plug-in, so the backend usually receives nothing; whatever reaches it
// is passed on to the printer unchanged, through the plug-in's wire protocol, and a printer that does not
// answer is waited for as the filter waits. A filter that could not print the job leaves its backend code
// for the job, with which the backend then ends, so that the scheduler retries or ends the job as that
// code says; a filter that ended without saying how the job went has it tried again.
//
//   vekp                                    lists the printers the I/O plug-in finds: those its search of
//                                           the local network hears from, and those named in $VEKP_DEVICES
//   vekp JOB USER TITLE COPIES OPTIONS [FILE]   passes the data (FILE or standard input) on to $DEVICE_URI
#include <io-plugin/VEKDeviceDirectory.h>
#include <io-plugin/VEKWireClient.h>

#include <driver/filter/device/CPrinterAnswerWait.h>
#include <driver/filter/pipeline/CJobOutcome.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The backend's exit codes, as CUPS reads them.
constexpr int kBackendOK = 0;
constexpr int kBackendFailed = 1;
constexpr int kBackendStop = 4;

std::string quoted(std::string text)
{
    for (char& c : text)
        if (c == '"')
            c = '\'';
    return "\"" + text + "\"";
}

// How long the search of the local network gathers answers, as the scheduler's own network backends
// look for printers a few seconds at most.
constexpr std::chrono::milliseconds kSearchTime {1500};

int listDevices()
{
    auto devices = vekplugin::probeDevices();
    for (auto& found : vekplugin::searchLocalNetwork(kSearchTime))
        devices.push_back(std::move(found));
    for (const auto& device : devices) {
        std::string name = device.printerInfo.get("InfoTargetName").toString();
        if (name.rfind("NORVO ", 0) != 0)
            name = "NORVO " + name;
        const std::string id = device.printerInfo.get("InfoDeviceID").toString();
        std::printf("network vekp://%s %s %s %s \"\"\n", device.endpoint.c_str(), quoted(name).c_str(),
            quoted(name + " (" + device.endpoint + ")").c_str(), quoted(id).c_str());
    }
    return kBackendOK;
}

using Failure = vekplugin::VEKWireClient::Failure;

const char* reasonOf(Failure failure)
{
    switch (failure) {
    case Failure::ConnectionLost: return "The connection to the printer was lost";
    case Failure::UnreadableAnswer: return "The printer's answer cannot be read";
    case Failure::Refused: return "The printer refused the print data";
    default: return "The printer does not answer";
    }
}

// Hands the printer one block of print data. Until the printer has taken data of the job, one that does
// not answer is tried again on a new connection at the wait's pace, its state shown once; after that the
// printer's stream cannot be resumed.
bool sendPrintData(vekplugin::VEKWireClient& client, const vekplugin::Endpoint& endpoint, std::string_view data, bool& taken)
{
    CPrinterAnswerWait wait;
    for (;;) {
        if ((client.isConnected() || client.connect(endpoint)) && client.request(vekwire::PrintData, data)) {
            if (wait.IsWaiting())
                std::fprintf(stderr, "INFO: The printer answers again\n");
            taken = true;
            return true;
        }
        if (taken || client.lastFailure() == Failure::Refused)
            return false;
        if (!wait.IsWaiting())
            std::fprintf(stderr, "INFO: Waiting for the printer to answer\n");
        if (!wait.PauseAfterFailure())
            return false;
    }
}

int endOfJob(const char* job)
{
    const auto outcome = job_outcome::Take(job);
    if (!outcome)
        return kBackendOK;
    if (*outcome == job_outcome::kUnfinished) {
        std::fprintf(stderr, "ERROR: The print filter ended before the job was finished\n");
        return job_outcome::kRetryJob;
    }
    // A job that cannot print ends here: the queue, idle after it, no longer shows its message, which the
    // job itself keeps (the scheduler gives a job no message less grave than its error).
    if (*outcome == job_outcome::kCancelJob)
        std::fprintf(stderr, "INFO: \n");
    return *outcome;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 1)
        return listDevices();
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return kBackendFailed;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const char* uri = std::getenv("DEVICE_URI");
    auto endpoint = vekplugin::parseEndpoint(uri ? uri : argv[0]);
    if (!endpoint) {
        std::fprintf(stderr, "ERROR: The device URI is no vekp://127.0.0.1:PORT address.\n");
        return kBackendStop;
    }
    int input = argc == 7 ? ::open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (input < 0) {
        std::fprintf(stderr, "ERROR: Unable to open the print file.\n");
        return kBackendFailed;
    }
    vekplugin::VEKWireClient client;
    bool taken = false;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::fprintf(stderr, "ERROR: Unable to read the print data.\n");
            return kBackendFailed;
        }
        if (got == 0)
            return endOfJob(argv[1]);
        // The printer is asked only once there is something to print; a printer that fails the job has it
        // tried again later, from its start.
        if (!sendPrintData(client, *endpoint, std::string_view(buffer, std::size_t(got)), taken)) {
            std::fprintf(stderr, "ERROR: %s%s\n", reasonOf(client.lastFailure()), taken ? "; the whole job will be printed again" : "");
            return job_outcome::kRetryJob;
        }
    }
}
