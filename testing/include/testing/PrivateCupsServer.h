// Test helper: a CUPS scheduler of the test's own in a fresh folder, reached only through a local socket in
// that folder; the machine's print system is never asked or changed. Queues are added over IPP.
//
// With Options::programs, the scheduler runs the system's filters and backends and, beside them, those in
// the folder's "filter" and "backend" subfolders (a ServerBin of its own that links both); the variables
// of Options::environment reach every filter and backend of its jobs. With Options::models, its models
// (lpadmin -m) are those of that folder, its other data the system's.
#pragma once

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class PrivateCupsServer {
public:
    struct Options {
        std::filesystem::path programs;
        std::vector<std::pair<std::string, std::string>> environment;
        std::filesystem::path models;
    };

    PrivateCupsServer() : PrivateCupsServer(Options{}) { }

    explicit PrivateCupsServer(const Options& options)
    {
        char pattern[] = "/tmp/print-cups-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        if (!made)
            return;
        m_folder = made;
        // Filters run as the scheduler's own user, who reaches its socket and the test's files in here.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read
                | std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        for (const char* sub : { "etc/ppd", "spool/tmp", "cache", "state", "log" })
            std::filesystem::create_directories(m_folder / sub);
        auto at = [&](const char* sub) { return (m_folder / sub).string(); };
        std::string files = "ServerRoot " + at("etc") + "\nRequestRoot " + at("spool") + "\nTempDir "
            + at("spool/tmp") + "\nCacheDir " + at("cache") + "\nStateDir " + at("state") + "\nErrorLog "
            + at("log/error_log") + "\nAccessLog " + at("log/access_log") + "\nPageLog " + at("log/page_log")
            + "\nPrintcap " + at("state/printcap")
            + "\nServerBin " + (options.programs.empty() ? std::string(kSystemPrograms) : linkPrograms(options.programs))
            + "\nDataDir " + (options.models.empty() ? std::string(kSystemData) : linkData(options.models))
            + "\nFileDevice Yes\n";
        std::string server = "Listen " + socketPath() + "\nBrowsing Off\nLogLevel warn\nDefaultAuthType None\n"
            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
            "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
        for (const auto& [name, value] : options.environment)
            files += "SetEnv " + name + " " + value + "\n";
        EXPECT_TRUE(platform::File::writeAtomically(m_folder / "etc/cups-files.conf", files));
        EXPECT_TRUE(platform::File::writeAtomically(m_folder / "etc/cupsd.conf", server));

        // Killed with the test process, so a crashed test leaves no scheduler behind holding its output open.
        m_task.setExecutablePath("/usr/sbin/cupsd");
        m_task.setArguments({ "-f", "-c", at("etc/cupsd.conf"), "-s", at("etc/cups-files.conf") });
        m_task.setEndsWithParent(true);
        m_task.setStandardInput(platform::Task::Stream::Null);
        m_task.setStandardOutput(platform::Task::Stream::Null);
        m_task.setStandardError(platform::Task::Stream::Inherit);
        auto& loop = platform::RunLoop::current();
        auto launched = m_task.launch(loop);
        EXPECT_TRUE(launched) << (launched ? "" : launched.error().describe());
        if (!launched)
            return;
        // Ready once its socket takes a connection; the bound only guards against a hang.
        auto socket = socketPath();
        auto probe = loop.addRepeatingTimer(std::chrono::milliseconds(10), [&] { m_ready = canConnect(socket); });
        loop.runUntil([&] { return m_ready || m_task.hasTerminated(); }, std::chrono::minutes(2));
        probe.cancel();
        EXPECT_TRUE(m_ready) << "cupsd did not open " << socket;
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
        cupsSetServer(socket.c_str());
    }

    ~PrivateCupsServer()
    {
        cupsSetServer(nullptr);
        ::unsetenv("CUPS_SERVER");
        if (m_task.isRunning()) {
            m_task.terminate();
            m_task.waitUntilExit();
        }
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }

    bool isReady() const { return m_ready; }
    std::string socketPath() const { return (m_folder / "cups.sock").string(); }
    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path errorLog() const { return m_folder / "log/error_log"; }

    // Adds an enabled queue for `deviceURI` with the PPD at `ppdPath`.
    bool addDeviceQueue(const std::string& name, const std::string& deviceURI, const std::string& ppdPath)
    {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        addURI(request, "printers", name);
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceURI.c_str());
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        return send(request, ppdPath);
    }

    // Adds an enabled queue printing to /dev/null, with the PPD at `ppdPath` when one is given.
    bool addQueue(const std::string& name, const std::string& info, const std::string& location,
        const std::string& ppdPath = {})
    {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        addURI(request, "printers", name);
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "file:///dev/null");
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, info.c_str());
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr, location.c_str());
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        return send(request, ppdPath);
    }

    // Adds a class (a pool) of the given queues.
    bool addPool(const std::string& name, const std::vector<std::string>& members)
    {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_CLASS);
        addURI(request, "classes", name);
        ipp_attribute_t* list = ippAddStrings(request, IPP_TAG_PRINTER, IPP_TAG_URI, "member-uris",
            static_cast<int>(members.size()), nullptr, nullptr);
        for (std::size_t i = 0; i < members.size(); ++i) {
            char uri[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                "/printers/%s", members[i].c_str());
            ippSetString(request, &list, static_cast<int>(i), uri);
        }
        return send(request, {});
    }

    // Stops the queue (its state becomes stopped) or starts it again.
    bool pause(const std::string& name) { return send(pauseRequest(IPP_OP_PAUSE_PRINTER, name), {}); }
    bool resume(const std::string& name) { return send(pauseRequest(IPP_OP_RESUME_PRINTER, name), {}); }

    // Runs one of the system's CUPS programs (lpadmin, cupsreject ...) against this scheduler, whose socket
    // the environment names, to its end; whether it ended with status 0.
    static bool run(const std::string& program, std::vector<std::string> arguments)
    {
        platform::Task tool;
        tool.setExecutablePath(program);
        tool.setArguments(std::move(arguments));
        tool.setStandardInput(platform::Task::Stream::Null);
        tool.setStandardOutput(platform::Task::Stream::Null);
        tool.setEndsWithParent(true);
        if (!tool.launch(platform::RunLoop::current()))
            return false;
        tool.waitUntilExit();
        return !tool.terminatedBySignal() && tool.exitStatus() == 0;
    }

    bool setDefault(const std::string& name)
    {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_SET_DEFAULT);
        addURI(request, "printers", name);
        return send(request, {});
    }

    // The attributes of job `number` as text (ranges "2-4", several values joined by ","), read over IPP as
    // its owner, who alone sees its name; empty when the server does not know the job.
    static std::map<std::string, std::string> jobAttributes(int number)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", number);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        std::map<std::string, std::string> attributes;
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
            if (!ippGetName(attribute) || ippGetGroupTag(attribute) != IPP_TAG_JOB)
                continue;
            char text[1024];
            ippAttributeString(attribute, text, sizeof text);
            attributes[ippGetName(attribute)] = text;
        }
        ippDelete(response);
        return attributes;
    }

private:
    static constexpr const char* kSystemPrograms = "/usr/lib/cups";
    static constexpr const char* kSystemData = "/usr/share/cups";

    // A DataDir in the folder: the system's entries, with "model" being `models`.
    std::string linkData(const std::filesystem::path& models)
    {
        namespace fs = std::filesystem;
        const fs::path data = m_folder / "data";
        std::error_code error;
        fs::create_directories(data, error);
        for (const auto& entry : fs::directory_iterator(kSystemData, error))
            if (entry.path().filename() != "model")
                fs::create_symlink(entry.path(), data / entry.path().filename(), error);
        fs::create_symlink(models, data / "model", error);
        return data.string();
    }

    // A ServerBin in the folder: each program folder of the system's, with the entries of the same folder
    // of `ours` beside its own.
    std::string linkPrograms(const std::filesystem::path& ours)
    {
        namespace fs = std::filesystem;
        const fs::path bin = m_folder / "bin";
        std::error_code error;
        for (const auto& sub : fs::directory_iterator(kSystemPrograms, error)) {
            if (!sub.is_directory())
                continue;
            const fs::path name = sub.path().filename();
            fs::create_directories(bin / name);
            for (const auto& entry : fs::directory_iterator(sub.path(), error))
                fs::create_symlink(entry.path(), bin / name / entry.path().filename(), error);
            for (const auto& entry : fs::directory_iterator(ours / name, error))
                fs::create_symlink(entry.path(), bin / name / entry.path().filename(), error);
        }
        return bin.string();
    }

    static bool canConnect(const std::string& path)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    static ipp_t* pauseRequest(ipp_op_t operation, const std::string& name)
    {
        ipp_t* request = ippNewRequest(operation);
        addURI(request, "printers", name);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        return request;
    }

    static void addURI(ipp_t* request, const char* kind, const std::string& name)
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/%s/%s",
            kind, name.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }

    static bool send(ipp_t* request, const std::string& file)
    {
        ipp_t* response = cupsDoFileRequest(CUPS_HTTP_DEFAULT, request, "/admin/", file.empty() ? nullptr : file.c_str());
        ippDelete(response);
        bool ok = cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
        EXPECT_TRUE(ok) << cupsLastErrorString();
        return ok;
    }

    std::filesystem::path m_folder;
    platform::Task m_task;
    bool m_ready = false;
};
