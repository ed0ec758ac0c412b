// The driver as an installation leaves it: `cmake --install` into a folder of the test's own (DESTDIR), a
// private scheduler whose filters, backends and models are those of that tree beside the system's, a
// queue made with `lpadmin -m`, a job with CUPS's standard options printed to the simulated printer, the
// print-panel host over the queue with the model's panes and a job with their choices, the installed PPD
// checked by cupstestppd, and the Debian package built and listed.
#include <testing/PrivateCupsServer.h>
#include <testing/SimulatedPrinter.h>

#include <demo/SampleDocument.h>

#include <linewright/replay/EclReplayer.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// What a command printed (standard output and error) and its exit status.
std::pair<int, std::string> run(const std::string& command)
{
    std::string output;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, ""};
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// An IPP URI of the scheduler's socket (its path as the host) and `path`, as ipptool takes it.
std::string socketUri(const PrivateCupsServer& server, const std::string& path)
{
    std::string host;
    for (char c : server.socketPath())
        host += c == '/' ? std::string("%2F") : std::string(1, c);
    return "'ipp://" + host + path + "'";
}

// Waits (bounded, for a loaded machine) until job `number` is in `state`; false when it never is.
bool waitForJob(int number, const std::string& state)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (PrivateCupsServer::jobAttributes(number)["job-state"] != state) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Where a job's first page put ink, in printer dots from the paper's top left corner, replayed from the
// stream the printer kept (`width` by `height` dots at 720 dpi); empty when the page holds none.
struct InkedBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};
InkedBox inkedBoxOfFirstPage(const fs::path& stream, int width, int height)
{
    std::ifstream in(stream, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    linewright::ReplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.bitsPerPixel = 2;
    const auto replayed = linewright::EclReplayer::replay(linewright::EclDecoder::decode(bytes), settings);
    InkedBox box{width, height, -1, -1, true};
    if (replayed.pages.empty())
        return box;
    for (const auto& [colour, plane] : replayed.pages.front())
        for (int y = 0; y < plane.height; ++y)
            for (int x = 0; x < plane.width; ++x)
                if (plane.at(x, y)) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y), false};
                }
    return box;
}

class InstalledDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/installed-driver-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The scheduler runs the job's programs as its own user, who reads the installed tree in here.
        fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    fs::path m_folder;
};

} // namespace

TEST_F(InstalledDriverTest, AQueueMadeWithLpadminOfTheInstalledModelPrintsWhatTheJobAsks)
{
    const fs::path tree = m_folder / "tree";
    auto [installed, log] = run("DESTDIR=" + quoted(tree) + " cmake --install " + quoted(SUITE_BINARY_DIR));
    ASSERT_EQ(installed, 0) << log;
    const fs::path serverBin = tree / fs::path(INSTALL_CUPS_SERVERBIN).relative_path();
    const fs::path models = tree / fs::path(INSTALL_CUPS_MODEL).relative_path();
    const fs::path libraries = tree / fs::path(INSTALL_LIBDIR).relative_path();
    // The driver folder, which the driver's code names "/Library/Printers", in the library folder.
    const fs::path printers = libraries / "Printers";
    EXPECT_FALSE(fs::exists(tree / "Library"));
    for (const fs::path& piece : {serverBin / "filter/Quillrun", serverBin / "backend/vekp",
             models / "norvo/NV-Demo-300.ppd", libraries / "Resources/en.lproj/Localizable.strings",
             printers / "NORVO/Dropline2/Libraries/Morphane.framework/Contents/MacOS/Morphane.so",
             printers / "NORVO/QELSupport/VEKP.plugin",
             printers / "NORVO/Dropline2/PDE/Calderin.plugin/Contents/Info.plist",
             printers / "NORVO/Dropline2/Libraries/NVIJDataManager.framework/Contents/MacOS/NVIJDataManager.so",
             printers / "NORVO/Dropline2/Machine/NVDemo300.bundle/Contents/Resources/DriverData.plist"})
        EXPECT_TRUE(fs::exists(piece)) << piece;

    // The installed PPD finds its filter where it was installed.
    auto [checked, report] = run("cupstestppd -W all -R " + quoted(tree) + " " + quoted(models / "norvo/NV-Demo-300.ppd"));
    EXPECT_EQ(checked, 0) << report;
    EXPECT_EQ(report.find("WARN"), std::string::npos) << report;

    std::ofstream(m_folder / "printer.json") << R"({"name": "NV-Demo 300", "kind": "network", "twoWay": true,
        "deviceID": "MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;", "status": {"codes": [4], "ink": "03400250400530010360"},
        "replay": {"paper": [4, 6], "papers": [[4, 6], [4.14, 5.83]], "bitsPerPixel": 2, "shrink": 8}})";
    fs::create_directories(m_folder / "jobs");
    fs::create_directories(m_folder / "pages");
    SimulatedPrinter printer((m_folder / "printer.json").string(),
        {{}, {"--job-dir", (m_folder / "jobs").string(), "--replay-dir", (m_folder / "pages").string()}});
    ASSERT_FALSE(printer.endpoint().empty());
    PrivateCupsServer::Options options;
    options.programs = serverBin;
    options.models = models;
    // The tree stands where the system's root would for the driver's system folders.
    options.environment = {{"SUITE_SYSTEM_ROOT", tree.string()},
        {"SUITE_BUNDLE_PATH", (printers / "NORVO/QELSupport").string()},
        {"LSAN_OPTIONS", std::string("suppressions=") + LSAN_SUPPRESSIONS}};
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        options.environment.emplace_back("ASAN_OPTIONS", asan);
    PrivateCupsServer server(options);
    ASSERT_TRUE(server.isReady());

    auto [listed, models_] = run("lpinfo -m");
    EXPECT_NE(models_.find("norvo/NV-Demo-300.ppd NORVO NV-Demo 300"), std::string::npos) << models_;
    // A set-up tool finds the model by the device ID the printer answers.
    auto [matched, byDevice] = run("lpinfo --device-id 'MFG:NORVO;CMD:D4;MDL:NV-Demo 300;CLS:PRINTER;' -m");
    EXPECT_EQ(byDevice.rfind("norvo/NV-Demo-300.ppd NORVO NV-Demo 300\n", 0), 0u) << byDevice;
    auto [added, answer] = run("lpadmin -p Demo -E -v vekp://" + printer.endpoint() + " -m norvo/NV-Demo-300.ppd");
    ASSERT_EQ(added, 0) << answer;

    const fs::path file = m_folder / "sample.pdf";
    std::ofstream(file, std::ios::binary) << suite_demo::sampleDocument();
    auto [printed, request] = run("lp -d Demo -n 2 -o page-ranges=2-3 -o number-up=2 " + quoted(file));
    ASSERT_EQ(printed, 0) << request;
    // Two copies of the one sheet the page range and the pages per sheet leave: the printer announces the
    // job once its connection ends, counting the jobs that reached it.
    auto jobAtPrinter = [&](int job, int atPrinter) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!line.starts_with("printer-sim job ") && std::chrono::steady_clock::now() < deadline) {
            line = printer.nextLine(std::chrono::milliseconds(200));
            // A job that will not print ends the wait at once.
            const std::string state = PrivateCupsServer::jobAttributes(job)["job-state"];
            if (state == "processing-stopped" || state == "canceled" || state == "aborted" || state == "pending-held")
                break;
        }
        std::ifstream errorLog(server.errorLog());
        std::stringstream scheduler;
        scheduler << errorLog.rdbuf();
        EXPECT_EQ(line.rfind("printer-sim job " + std::to_string(atPrinter) + " end=clean ", 0), 0u) << line << "\n" << scheduler.str();
        return line;
    };
    EXPECT_NE(jobAtPrinter(1, 1).find(" pages=2"), std::string::npos);
    // The scheduler counts the sheets, and the queue shows the printer's inks to an IPP client.
    EXPECT_TRUE(waitForJob(1, "completed"));
    EXPECT_EQ(PrivateCupsServer::jobAttributes(1)["job-impressions-completed"], "2");
    std::ofstream(m_folder / "markers.test") << "{\nOPERATION Get-Printer-Attributes\nGROUP operation-attributes-tag\n"
        "ATTR charset attributes-charset utf-8\nATTR language attributes-natural-language en\n"
        "ATTR uri printer-uri $uri\nEXPECT marker-names OF-TYPE name WITH-VALUE \"Black\"\n"
        "EXPECT marker-levels OF-TYPE integer WITH-VALUE 96\nEXPECT marker-types OF-TYPE keyword WITH-VALUE ink-cartridge\n}\n";
    auto [asked, markers] = run("ipptool -t " + socketUri(server, "/printers/Demo") + " " + quoted(m_folder / "markers.test"));
    EXPECT_EQ(asked, 0) << markers;

    // A damaged document is refused by the installed road with its message, and the queue goes on.
    std::ofstream(m_folder / "damaged.pdf") << "%PDF-1.4\nThis is no PDF: no objects, no cross-reference table.\n";
    auto [sent, damagedRequest] = run("lp -d Demo " + quoted(m_folder / "damaged.pdf"));
    ASSERT_EQ(sent, 0) << damagedRequest;
    EXPECT_TRUE(waitForJob(2, "canceled"));
    EXPECT_EQ(PrivateCupsServer::jobAttributes(2)["job-printer-state-message"],
        "The document cannot be read: it is damaged or is no PDF.");

    // The print-panel host over the queue finds the plug-in where the PPD names it, and the plug-in the
    // model's driver data in the driver folder: its panes, with the PPD's texts, and a job with the choices.
    const std::string host = "SUITE_SYSTEM_ROOT=" + quoted(tree) + " " + PRINT_PANEL_HOST + " --queue Demo";
    std::ofstream(m_folder / "dialog") << "show Print Settings\ndump\nchoose quality 2\nshow Colour\ndump\n"
                                          "choose matching 1\nclick redEye\nprint "
                                       << file.string() << "\n";
    auto [hosted, dialog] = run(host + " --headless " + quoted(m_folder / "dialog") + " </dev/null");
    ASSERT_EQ(hosted, 0) << dialog;
    for (const char* shown : { "text=\"Print Quality:\"", "MenuItem=\"Draft\"", "selected=\"Normal\"",
             "text=\"Colour Mode:\"", "cells=\"*Colour Controls|Photo Enhancement|None\"", "title=\"Red-Eye Correction\"",
             "job 3" })
        EXPECT_NE(dialog.find(shown), std::string::npos) << shown << "\n" << dialog;
    jobAtPrinter(3, 2);
    auto job = PrivateCupsServer::jobAttributes(3);
    EXPECT_EQ(job["cupsPrintQuality"], "High");
    EXPECT_EQ(job["NVIJ_CMat"], "1");
    EXPECT_EQ(job["NVIJ_REye"], "1");

    // A text file is laid out by the scheduler's own filter inside the paper's printable area: the page
    // keeps blank margins (3 mm, 85 dots at 720 dpi) where lines run long and the page is full. The file
    // makes 22 pages; its first one is all the check needs, so only that one is printed.
    std::ofstream text(m_folder / "long-lines.txt");
    for (int line = 0; line < 120; ++line)
        text << std::string(200, 'M') << "\n";
    text.close();
    auto [typed, typedRequest] = run("lp -d Demo -o page-ranges=1 " + quoted(m_folder / "long-lines.txt"));
    ASSERT_EQ(typed, 0) << typedRequest;
    jobAtPrinter(4, 3);
    const InkedBox box = inkedBoxOfFirstPage(m_folder / "jobs/job-3.prn", 2880, 4320);
    ASSERT_FALSE(box.empty);
    EXPECT_GE(box.left, 60);
    EXPECT_GE(box.top, 60);
    EXPECT_LE(box.right, 2880 - 60);
    EXPECT_LE(box.bottom, 4320 - 60);

    // The printer takes the paper each job names, with or without its margins: nothing falls off the sheet.
    struct Paper {
        const char* option;
        const char* taken;
    } papers[] = {{"media=A6", " paper=4.14x5.83in "}, {"PageSize=A6.Fullbleed", " paper=4.14x5.83in "},
        {"PageSize=4x6.Fullbleed", " paper=4.00x6.00in "}};
    int jobNumber = 5, atPrinter = 4;
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.option);
        auto [sized, sizedRequest] = run(std::string("lp -d Demo -o ") + paper.option + " " + quoted(file));
        ASSERT_EQ(sized, 0) << sizedRequest;
        const std::string line = jobAtPrinter(jobNumber++, atPrinter++);
        EXPECT_NE(line.find(paper.taken), std::string::npos) << line;
        EXPECT_NE(line.find(" replay="), std::string::npos) << line;
        EXPECT_EQ(line.find("replay-errors"), std::string::npos) << line;
    }

    // Without the model's driver data the host says which plug-in gave no panes, and the driver data
    // manager what it looked for and where.
    const fs::path data = printers / "NORVO/Dropline2/Machine/NVDemo300.bundle/Contents/Resources/DriverData.plist";
    fs::rename(data, m_folder / "DriverData.plist");
    auto [refused, refusal] = run(host + " --headless </dev/null");
    EXPECT_EQ(refused, 1) << refusal;
    for (const std::string& said : { "the plug-in " + (printers / "NORVO/Dropline2/PDE/Calderin.plugin").string()
                                      + " gives no panes for queue \"Demo\"",
             std::string("no driver data for printer \"Demo\""), std::string("there is no /Library/Printers/NORVO/Dropline2/Machine/NVDemo300.bundle/Contents/Resources/DriverData.plist") })
        EXPECT_NE(refusal.find(said), std::string::npos) << said << "\n" << refusal;
    fs::rename(m_folder / "DriverData.plist", data);

    // On a screen: each pane as a person sees it, kept for a look.
    const fs::path screenshots = fs::path(SUITE_BINARY_DIR) / "test-artefacts/screenshots";
    fs::create_directories(screenshots);
    for (const char* pane : { "Print Settings", "Colour" }) {
        const fs::path picture = screenshots / ("installed-demo-queue-" + std::string(pane) + ".png");
        auto [shot, said] = run(std::string(WITH_XVFB) + " /usr/bin/env " + host + " --screenshot " + quoted(picture) + " --pane '" + pane + "'");
        EXPECT_EQ(shot, 0) << said;
        EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0, 1000u) << picture;
    }
}

TEST_F(InstalledDriverTest, TheDebianPackageHoldsTheDriver)
{
    auto [packed, log] = run("cpack -G DEB -B " + quoted(m_folder) + " --config " + quoted(fs::path(SUITE_BINARY_DIR) / "CPackConfig.cmake"));
    ASSERT_EQ(packed, 0) << log;
    fs::path package;
    for (const auto& entry : fs::directory_iterator(m_folder))
        if (entry.path().extension() == ".deb")
            package = entry.path();
    ASSERT_FALSE(package.empty()) << log;
    auto [listed, contents] = run("dpkg-deb -c " + quoted(package));
    ASSERT_EQ(listed, 0) << contents;
    const std::string libraries = fs::path(INSTALL_LIBDIR).string();
    for (const std::string& piece : {std::string(INSTALL_CUPS_SERVERBIN) + "/filter/Quillrun",
             std::string(INSTALL_CUPS_SERVERBIN) + "/backend/vekp", std::string(INSTALL_CUPS_MODEL) + "/norvo/NV-Demo-300.ppd",
             libraries + "/Quillrun", libraries + "/libplatform_core.so", libraries + "/system-folders",
             libraries + "/Printers/NORVO/Dropline2/Libraries/Vigilo2.framework/Contents/MacOS/Vigilo2.so",
             std::string("/usr/share/doc/norvo-inkjet-printer-driver/copyright"),
             std::string("/usr/share/doc/norvo-inkjet-printer-driver/changelog.gz")})
        EXPECT_NE(contents.find("." + piece), std::string::npos) << piece << "\n" << contents;
    // Every file in the machine's own folders: nothing at the root but /usr.
    EXPECT_EQ(contents.find(" ./Library/"), std::string::npos) << contents;
    // No script runs ldconfig for the suite's private library folder.
    auto [unpacked, scripts] = run("dpkg-deb -e " + quoted(package) + " " + quoted(m_folder / "control") + " && cat "
        + quoted(m_folder / "control") + "/*");
    ASSERT_EQ(unpacked, 0) << scripts;
    EXPECT_EQ(scripts.find("ldconfig"), std::string::npos) << scripts;
    // The distribution's package checker finds no error.
    auto [linted, findings] = run("lintian --no-tag-display-limit " + quoted(package));
    EXPECT_EQ(findings.find("E: "), std::string::npos) << findings;
    auto [described, control] = run("dpkg-deb -f " + quoted(package) + " Package Depends");
    EXPECT_NE(control.find("Package: norvo-inkjet-printer-driver"), std::string::npos) << control;
    EXPECT_NE(control.find("cups-filters"), std::string::npos) << control;
}
