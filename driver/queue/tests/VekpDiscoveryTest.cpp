// The queue's backend in discovery mode on a test network of the test's own: a private scheduler's
// `lpinfo -v` lists the simulated printer on the LAN, found by the I/O plug-in's search, with its make
// and model and its device ID, as the scheduler's own network backends list theirs.
#include <testing/PrivateCupsServer.h>
#include <testing/TestNetwork.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

std::string output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, got);
        ::pclose(pipe);
    }
    return text;
}

} // namespace

TEST(VekpDiscovery, LpinfoListsThePrinterTheBackendFindsOnTheLocalNetwork)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto network = testnet::TestNetwork::make();
    ASSERT_TRUE(network) << network.error().describe();
    char pattern[] = "/tmp/vekp-discovery-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    std::ofstream(folder / "printer.json") << R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
        "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;"})";
    auto printer = network.value()->addPrinter((folder / "printer.json").string());
    ASSERT_TRUE(printer) << printer.error().describe();
    const std::string endpoint = printer.value()->endpointOf("vekp");
    ASSERT_FALSE(endpoint.empty());

    PrivateCupsServer::Options options;
    options.programs = VEKP_QUEUE_CUPS;
    PrivateCupsServer server(options);
    ASSERT_TRUE(server.isReady());
    const std::string listed = output("lpinfo --include-schemes vekp --timeout 20 -v");
    EXPECT_NE(listed.find("network vekp://" + endpoint + "\n"), std::string::npos) << listed;
    const std::string described = output("lpinfo --include-schemes vekp --timeout 20 -l -v");
    for (const std::string& line : {"uri = vekp://" + endpoint, std::string("class = network"),
             std::string("make-and-model = NORVO NV-Demo 300"), "info = NORVO NV-Demo 300 (" + endpoint + ")",
             std::string("device-id = MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;")})
        EXPECT_NE(described.find(line + "\n"), std::string::npos) << line << "\n" << described;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
