// Runs a program on the computer's side of a test network with simulated printers on it.
//
//   test-network [--printer FIXTURE[=ADDRESS]]... [--info FILE] -- PROGRAM [ARGUMENT...]
//
// Prints one line per printer ("test-network printer ADDRESS klpc=... soap=... usb=... vekp=..."),
// writes the same as JSON to FILE when asked, runs PROGRAM and ends with its exit status (128 plus the
// signal that ended it). PROGRAM and the printers end when this program ends.
#include <testing/TestNetwork.h>

#include <platform/core/Json.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>
#include <platform/core/Value.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: test-network [--printer FIXTURE[=ADDRESS]]... [--info FILE] -- PROGRAM [ARGUMENT...]\n");
    return 2;
}

// PROGRAM as given when it names a path, else the first match on PATH.
std::string locate(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return program;
}

} // namespace

int main(int argc, char** argv)
{
    // First of all, before any thread: everything after this is on the test network.
    if (!testnet::enterOwnNetwork()) {
        std::fprintf(stderr, "test-network: cannot make a network of its own (it needs root)\n");
        return 125;
    }
    std::vector<testnet::PrinterOptions> printers;
    std::string infoFile;
    int index = 1;
    for (; index < argc; ++index) {
        std::string argument = argv[index];
        if (argument == "--") {
            ++index;
            break;
        }
        if (argument == "--printer" && index + 1 < argc) {
            std::string given = argv[++index];
            testnet::PrinterOptions options;
            auto equals = given.rfind('=');
            options.fixture = equals == std::string::npos ? given : given.substr(0, equals);
            if (equals != std::string::npos)
                options.address = given.substr(equals + 1);
            printers.push_back(options);
        } else if (argument == "--info" && index + 1 < argc) {
            infoFile = argv[++index];
        } else {
            return usage();
        }
    }
    if (index >= argc)
        return usage();

    auto network = testnet::TestNetwork::make();
    if (!network) {
        std::fprintf(stderr, "test-network: %s\n", network.error().describe().c_str());
        return 125;
    }
    platform::Value::Array described;
    for (auto& options : printers) {
        auto printer = network.value()->addPrinter(options);
        if (!printer) {
            std::fprintf(stderr, "test-network: %s\n", printer.error().describe().c_str());
            return 125;
        }
        std::string line = "test-network printer " + printer.value()->address();
        platform::Value::Dictionary entry { { "address", printer.value()->address() }, { "fixture", options.fixture } };
        for (const char* module : { "klpc", "soap", "usb", "vekp" }) {
            std::string endpoint = printer.value()->endpointOf(module);
            if (endpoint.empty())
                continue;
            line += std::string(" ") + module + "=" + endpoint;
            entry[module] = endpoint;
        }
        std::printf("%s\n", line.c_str());
        described.push_back(platform::Value::dictionary(std::move(entry)));
    }
    std::fflush(stdout);
    if (!infoFile.empty()) {
        if (auto written = platform::Json::writeFile(platform::Value::array(std::move(described)), infoFile); !written) {
            std::fprintf(stderr, "test-network: %s\n", written.error().describe().c_str());
            return 125;
        }
    }

    platform::Task program;
    program.setExecutablePath(locate(argv[index]));
    program.setArguments(std::vector<std::string>(argv + index + 1, argv + argc));
    program.setEndsWithParent(true);
    auto& loop = platform::RunLoop::current();
    if (auto launched = program.launch(loop); !launched) {
        std::fprintf(stderr, "test-network: %s\n", launched.error().describe().c_str());
        return 127;
    }
    program.waitUntilExit();
    return program.terminatedBySignal() ? 128 + program.terminationSignal() : program.exitStatus();
}
