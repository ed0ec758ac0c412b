// The simulated printer: serves one fixture's printer on 127.0.0.1 through each protocol module and
// prints one ready line naming the modules' ports,
// "printer-sim ready vekp=127.0.0.1:PORT klpc=ADDRESS:PORT".
//
//   printer-sim --fixture FILE [--vekp-port N] [--klpc-port N] [--klpc-bind ADDRESS]
//               [--klpc-multicast GROUP [--klpc-multicast-interface ADDRESS]] [--print-output FILE]
//               [--soap-port N] [--soap-bind ADDRESS] [--bind ADDRESS] [--job-dir DIR] [--replay-dir DIR]
//               [--watch-stdin]
// --klpc-bind serves the configuration protocol on another local address (inside a test's network
// namespace, 0.0.0.0 so that broadcasts reach it). --klpc-multicast joins that group as well, on
// the interface of the given local address, in place of the fixture's "multicast" entry. --bind
// serves the plug-in and USB modules on another local address (a test network's printer: 0.0.0.0).
// --job-dir keeps each job's print data, --replay-dir its pages as PNG pictures; every finished job is
// announced with one line on standard output (see PrintJobs.h).
// With --watch-stdin it ends when its standard input closes, so it never outlives the test that
// started it.
#include "KLPCModule.h"
#include "PacketResponder.h"
#include "PrintJobs.h"
#include "SNMPAgent.h"
#include "SOAPModule.h"
#include "USBModule.h"
#include "VEKPModule.h"

#include <platform/core/Json.h>
#include <platform/core/RunLoop.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: printer-sim --fixture FILE [--vekp-port N] [--klpc-port N] [--klpc-bind ADDRESS]"
                         " [--klpc-multicast GROUP [--klpc-multicast-interface ADDRESS]] [--print-output FILE]"
                         " [--soap-port N] [--soap-bind ADDRESS] [--bind ADDRESS] [--job-dir DIR] [--replay-dir DIR]"
                         " [--watch-stdin]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fixturePath;
    std::uint16_t vekpPort = 0;
    std::uint16_t klpcPort = 0;
    std::string klpcBind;
    std::string multicastGroup;
    std::string multicastInterface;
    bool watchInput = false;
    std::string printOutput;
    std::uint16_t soapPort = 0;
    std::string soapBind;
    std::string bindAddress;
    std::string jobFolder;
    std::string replayFolder;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        if (argument == "--fixture" && index + 1 < argc) {
            fixturePath = argv[++index];
        } else if (argument == "--vekp-port" && index + 1 < argc) {
            long port = std::strtol(argv[++index], nullptr, 10);
            if (port < 0 || port > 65535)
                return usage();
            vekpPort = static_cast<std::uint16_t>(port);
        } else if (argument == "--klpc-port" && index + 1 < argc) {
            long port = std::strtol(argv[++index], nullptr, 10);
            if (port < 0 || port > 65535)
                return usage();
            klpcPort = static_cast<std::uint16_t>(port);
        } else if (argument == "--klpc-bind" && index + 1 < argc) {
            klpcBind = argv[++index];
        } else if (argument == "--klpc-multicast" && index + 1 < argc) {
            multicastGroup = argv[++index];
        } else if (argument == "--klpc-multicast-interface" && index + 1 < argc) {
            multicastInterface = argv[++index];
        } else if (argument == "--print-output" && index + 1 < argc) {
            printOutput = argv[++index];
        } else if (argument == "--soap-port" && index + 1 < argc) {
            long port = std::strtol(argv[++index], nullptr, 10);
            if (port < 0 || port > 65535)
                return usage();
            soapPort = static_cast<std::uint16_t>(port);
        } else if (argument == "--soap-bind" && index + 1 < argc) {
            soapBind = argv[++index];
        } else if (argument == "--bind" && index + 1 < argc) {
            bindAddress = argv[++index];
        } else if (argument == "--job-dir" && index + 1 < argc) {
            jobFolder = argv[++index];
        } else if (argument == "--replay-dir" && index + 1 < argc) {
            replayFolder = argv[++index];
        } else if (argument == "--watch-stdin") {
            watchInput = true;
        } else {
            return usage();
        }
    }
    if (fixturePath.empty() || (multicastGroup.empty() && !multicastInterface.empty()))
        return usage();
    auto fixture = printersim::PrinterFixture::readFile(fixturePath);
    if (!fixture) {
        std::fprintf(stderr, "printer-sim: %s\n", fixture.error().describe().c_str());
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);

    auto fixtureValue = platform::Json::readFile(fixturePath);
    auto jobs = fixtureValue ? printersim::PrintJobs::fromFixture(fixtureValue.value())
                             : platform::Expected<printersim::PrintJobs>(fixtureValue.error());
    if (!jobs) {
        std::fprintf(stderr, "printer-sim: %s\n", jobs.error().describe().c_str());
        return 1;
    }
    jobs.value().setJobFolder(jobFolder);
    jobs.value().setReplayFolder(replayFolder);
    jobs.value().setAnnouncer([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    auto& loop = platform::RunLoop::current();
    printersim::PacketResponder responder(std::move(fixture.value()));
    responder.followFixtureFile(fixturePath);
    responder.setStatusOverride([&]() -> std::optional<std::pair<std::uint8_t, std::uint8_t>> {
        auto fields = jobs.value().statusWhilePrinting();
        if (!fields)
            return std::nullopt;
        return std::pair(fields->code, fields->error);
    });
    std::vector<std::unique_ptr<printersim::SimModule>> modules;
    auto snmp = printersim::SNMPAgent::readFile(fixturePath);
    if (!snmp) {
        std::fprintf(stderr, "printer-sim: %s\n", snmp.error().describe().c_str());
        return 1;
    }
    auto vekp = std::make_unique<printersim::VEKPModule>(responder, bindAddress);
    vekp->setSNMPAgent(snmp.value().get());
    vekp->setPrintOutput(printOutput);
    vekp->setPrintJobs(&jobs.value());
    modules.push_back(std::move(vekp));
    auto klpcModule = std::make_unique<printersim::KLPCModule>(responder, klpcBind);
    if (!multicastGroup.empty())
        klpcModule->setMulticast(multicastGroup, multicastInterface);
    modules.push_back(std::move(klpcModule));
    auto soap = fixtureValue ? printersim::SOAPService::fromFixture(fixtureValue.value())
                             : platform::Expected<printersim::SOAPService>(fixtureValue.error());
    if (!soap) {
        std::fprintf(stderr, "printer-sim: %s\n", soap.error().describe().c_str());
        return 1;
    }
    soap.value().setAnnouncer([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (soap.value().enabled()) {
        modules.push_back(std::make_unique<printersim::SOAPModule>(soap.value(), soapBind));
        modules.push_back(std::make_unique<printersim::USBModule>(soap.value(), bindAddress));
    }

    std::string ready = "printer-sim ready";
    for (auto& module : modules) {
        bool klpc = module->name() == "klpc";
        bool soapModule = module->name() == "soap";
        std::uint16_t port = klpc ? klpcPort : soapModule ? soapPort : module->name() == "vekp" ? vekpPort : 0;
        if (!module->start(loop, port))
            return 1;
        std::string host = bindAddress.empty() ? "127.0.0.1" : bindAddress;
        if (klpc && !klpcBind.empty())
            host = klpcBind;
        if (soapModule && !soapBind.empty())
            host = soapBind;
        ready += " " + module->name() + "=" + host + ":" + std::to_string(module->port());
    }
    platform::NotifierHandle input;
    if (watchInput) {
        input = loop.addNotifier(STDIN_FILENO, platform::RunLoop::Readable, [&](platform::RunLoop::Events) {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                input.cancel();
                loop.stop();
            }
        });
    }
    std::printf("%s\n", ready.c_str());
    std::fflush(stdout);
    loop.run();
    return 0;
}
