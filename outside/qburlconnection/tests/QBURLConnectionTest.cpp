// The connection and download operations against an HTTP server on 127.0.0.1 inside the test.
#include <qburlconnection/QBURLConnectionCore.h>
#include <qburlconnection/QBURLDownload.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::URL;
using platform::Value;

namespace {

// A real HTTP server on its own thread, one per test. The constructor returns only once it is
// listening, and the destructor ends the thread before the members go.
class LoopbackServer {
public:
    LoopbackServer()
    {
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        // Two hops lead from here to the final file, so a test can tell the requested URL from the
        // one that answered.
        m_server.Get("/hop1", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hop2"); });
        m_server.Get("/hop2", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/files/final.txt"); });
        m_server.Get("/files/final.txt", [](const httplib::Request&, httplib::Response& res) { res.set_content("0123456789", "text/plain"); });
        // Redirects to itself without end, which drives a client into its redirect limit.
        m_server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        m_server.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back the decoded parameter, so a value that was wrongly encoded in the query
            // comes back changed.
            res.set_content(req.has_param("a") ? req.get_param_value("a") : "none", "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Joins the received header and body with a bar, letting one comparison check both.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // The system picks a free port, so tests running side by side do not collide. Binding
        // comes before the thread starts, so the port is known by the time url() is used.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the loop runs would be lost; wait for the event that it runs.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer()
    {
        m_server.stop();
        // Needed after stop(): destroying a thread that is still joinable would terminate the
        // process.
        m_thread.join();
    }
    URL url(const std::string& path) const
    {
        return *URL::parse("http://127.0.0.1:" + std::to_string(m_port) + path);
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// What the handlers of one asynchronous request did.
struct Outcome {
    std::atomic<int> successes { 0 };
    std::atomic<int> failures { 0 };
    // This field and the response are not atomic. They are written before the promise is fulfilled
    // and read after the wait, which orders the two threads.
    std::thread::id thread;
    std::shared_ptr<QBURLResponse> response;
};

// Starts a request with two recording handlers and blocks until one has run. Blocking is what
// makes it valid for the handlers to capture the local promise and the outcome by reference. If
// neither handler were called, this would wait forever.
Outcome& runAsync(Outcome& outcome, const std::function<void(QBURLConnectionCore::Handler, QBURLConnectionCore::Handler)>& start)
{
    std::promise<void> done;
    start(
        [&](std::shared_ptr<QBURLResponse> response) {
            outcome.thread = std::this_thread::get_id();
            outcome.response = response;
            ++outcome.successes;
            done.set_value();
        },
        [&](std::shared_ptr<QBURLResponse> response) {
            outcome.thread = std::this_thread::get_id();
            outcome.response = response;
            ++outcome.failures;
            done.set_value();
        });
    done.get_future().wait();
    return outcome;
}

struct TemporaryFolder {
    // The process id separates concurrent test runs, and the counter separates folders within one
    // run.
    fs::path path = fs::temp_directory_path() / ("qburl-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    TemporaryFolder() { fs::create_directories(path); }
    ~TemporaryFolder() { fs::remove_all(path); }
    // Being static, it is initialised before any folder's path uses it, although it is declared
    // last.
    static inline int counter = 0;
};

} // namespace

TEST(QBURLConnectionCore, GetFollowsRedirectsAndCallsOnlySuccessOnItsOwnThread)
{
    LoopbackServer server;
    QBURLConnectionCore core;
    Outcome outcome;
    runAsync(outcome, [&](auto success, auto failure) {
        // The 1 is ReloadIgnoringLocalCacheData, and the empty Value adds nothing to the query.
        core.connectionWithGet(server.url("/hop1"), Value(), 1, success, failure);
    });
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    // The handler must run on a worker; if it ran on the caller's thread, a caller blocking on it
    // could deadlock.
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(outcome.response->responseData(), "0123456789");
    ASSERT_TRUE(outcome.response->response());
    EXPECT_EQ(outcome.response->response()->URL, server.url("/files/final.txt"));
}

// Covers a failure at each stage: an error status, a redirect limit, a refused connection and a
// URL rejected before libcurl is used.
TEST(QBURLConnectionCore, FailuresReachOnlyTheFailureHandlerWithTheirError)
{
    LoopbackServer server;
    struct Case {
        const char* name;
        URL url;
        long code;
    };
    // A port that nobody listens on: bind one, then let it go.
    int freePort = 0;
    {
        int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system to choose one; getsockname then tells which it was.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is stored in network byte order and must be converted before it goes into a
        // URL.
        freePort = ntohs(address.sin_port);
        ::close(probe);
    }
    // Transport failures carry libcurl's code negated: 47 is too many redirects and 7 is a failed
    // connection. The missing page keeps its positive status, 404.
    const Case cases[] = {
        { "not found", server.url("/missing"), 404 },
        { "redirect loop", server.url("/loop"), -static_cast<long>(47) /* too many redirects */ },
        { "refused", *URL::parse("http://127.0.0.1:" + std::to_string(freePort) + "/"), -7 },
        { "not http", *URL::parse("file:///etc/hostname"), QBURLResponse::BadRequest },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBURLConnectionCore core;
        Outcome outcome;
        runAsync(outcome, [&](auto success, auto failure) { core.connectionWithGet(c.url, Value(), 1, success, failure); });
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.failures, 1);
        ASSERT_TRUE(outcome.response->error());
        EXPECT_EQ(outcome.response->error()->domain(), QBURLResponse::errorDomain);
        EXPECT_EQ(outcome.response->error()->code(), c.code);
        // Holds for the 404 case as well, since perform keeps a body only on success.
        EXPECT_TRUE(outcome.response->responseData().empty());
    }
}

TEST(QBURLConnectionCore, SynchronousGetAddsParametersAndReportsTheFinalURL)
{
    LoopbackServer server;
    QBURLConnectionCore core;
    // The value holds a space and an ampersand on purpose: left unencoded, the ampersand would end
    // the parameter and the server would see only "x y".
    auto response = core.synchronousConnectionWithGet(server.url("/query"), Value::dictionary({ { "a", "x y&z" } }), 1);
    EXPECT_EQ(response->responseData(), "x y&z");
    auto redirected = core.synchronousConnectionWithGet(server.url("/hop1"), Value(), 1);
    ASSERT_TRUE(redirected->response());
    EXPECT_EQ(redirected->response()->URL.path(), "/files/final.txt");
}

TEST(QBURLConnectionCore, PostSendsBodyAndHeader)
{
    LoopbackServer server;
    QBURLRequest request(server.url("/echo"));
    request.setHTTPMethod("POST");
    request.setHTTPBody("{\"a\":1}");
    request.setValue("application/json", "Content-Type");
    request.setTimeoutInterval(std::chrono::seconds(10));
    QBURLConnectionCore core;
    // The type set by the caller must arrive as given, rather than the form type libcurl uses by
    // default for a POST.
    EXPECT_EQ(core.synchronousConnectionWithRequest(request)->responseData(), "application/json|{\"a\":1}");

    Outcome outcome;
    // The same request object serves a second time, since running it does not change it; the
    // background form works on a copy.
    runAsync(outcome, [&](auto success, auto failure) { core.connectionWithRequest(request, success, failure); });
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.response->responseData(), "application/json|{\"a\":1}");
}

TEST(QBURLConnectionCore, HeaderWithLineBreakIsRefused)
{
    LoopbackServer server;
    QBURLRequest request(server.url("/echo"));
    // Sent as it stands, this value would end its own line and add a second header to the request.
    request.setValue("a\r\nX-Injected: 1", "Content-Type");
    auto response = QBURLConnectionCore().synchronousConnectionWithRequest(request);
    ASSERT_TRUE(response->error());
    // The code shows where it failed: BadRequest comes from the check made before anything is
    // sent, whereas an answer from the server would give a positive status.
    EXPECT_EQ(response->error()->code(), QBURLResponse::BadRequest);
}

namespace {

class CountingDelegate : public QBURLDownloadDelegate {
public:
    void didReceiveDataOfLength(std::size_t length) override { total += length; }
    // Atomic because the worker thread adds to it while the test thread owns the object.
    std::atomic<std::size_t> total { 0 };
};

// Plain fields suffice here: the handler fills them before fulfilling the promise, and the test
// reads them after the wait.
struct DownloadOutcome {
    int completions = 0;
    int failures = 0;
    std::string path;
    std::thread::id thread;
};

// Runs one download to its end and reports which handler ran. The caller's delegate stays alive
// throughout because this function holds it in its parameter while the task has only a weak
// reference.
DownloadOutcome download(const URL& url, const fs::path& folder, std::shared_ptr<QBURLDownloadDelegate> delegate = {})
{
    DownloadOutcome outcome;
    std::promise<void> done;
    // Must be owned by a shared_ptr, because starting the download calls shared_from_this.
    auto task = std::make_shared<QBURLDownload>(url, folder);
    task->setDelegate(delegate);
    task->downloadWithCompletionHandler(
        [&](const std::string& path) {
            ++outcome.completions;
            outcome.path = path;
            outcome.thread = std::this_thread::get_id();
            done.set_value();
        },
        [&](const platform::Error&) {
            ++outcome.failures;
            outcome.thread = std::this_thread::get_id();
            done.set_value();
        });
    task.reset(); // the download keeps itself alive
    done.get_future().wait();
    return outcome;
}

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// with the expected text.
std::string contents(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(QBURLDownload, StoresTheFileInTheFolderNamedAfterTheFinalURL)
{
    LoopbackServer server;
    TemporaryFolder folder;
    auto delegate = std::make_shared<CountingDelegate>();
    auto first = download(server.url("/hop1"), folder.path, delegate);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(first.failures, 0);
    EXPECT_NE(first.thread, std::this_thread::get_id());
    // The name comes from the last redirect target; the requested URL would have given "hop1".
    EXPECT_EQ(fs::path(first.path), folder.path / "final.txt");
    EXPECT_EQ(contents(first.path), "0123456789");
    // The ten bytes of the final body, added up over however many pieces they arrived in.
    EXPECT_EQ(delegate->total, 10u);

    // A second download of the same name does not overwrite the first.
    auto second = download(server.url("/files/final.txt"), folder.path);
    // The first file still holds the plain name, so numbering starts at 2, placed before the
    // extension.
    EXPECT_EQ(fs::path(second.path), folder.path / "final 2.txt");
    EXPECT_EQ(contents(first.path), "0123456789");
}

TEST(QBURLDownload, FailureLeavesNothingInTheFolder)
{
    LoopbackServer server;
    TemporaryFolder folder;
    auto outcome = download(server.url("/missing.zip"), folder.path);
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.failures, 1);
    // The temporary file is opened before the request is sent, so an empty folder shows that it
    // was removed again.
    EXPECT_TRUE(fs::is_empty(folder.path));

    // Here the download stops at the folder check, before any transfer, yet the failure handler
    // must still be called.
    auto noFolder = download(server.url("/hello"), folder.path / "absent");
    EXPECT_EQ(noFolder.failures, 1);
}

// Calls only the static naming function, so no server is needed. The folder is empty, so no number
// is ever added.
TEST(QBURLDownload, NamesThatCannotBeFileNamesBecomeDownload)
{
    TemporaryFolder folder;
    EXPECT_EQ(QBURLDownload::destinationFor(*URL::parse("http://h/"), folder.path), folder.path / "download");
    // The escapes spell "..", which would name the parent folder if used as it is.
    EXPECT_EQ(QBURLDownload::destinationFor(*URL::parse("http://h/a/%2E%2E"), folder.path), folder.path / "download");
    // Checks only that the result stays directly inside the folder, whatever name is chosen for
    // the encoded slash.
    EXPECT_EQ(QBURLDownload::destinationFor(*URL::parse("http://h/a/..%2Fx"), folder.path).parent_path(), folder.path);
    EXPECT_EQ(QBURLDownload::destinationFor(*URL::parse("http://h/a/fw.zip"), folder.path), folder.path / "fw.zip");
}

TEST(QBURLResponse, ResponseStringRefusesInvalidUTF8)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The valid cases cover one to four bytes, for example C3 A9 for U+00E9 and F0 9F 98 80 for
    // U+1F600. The invalid ones are, in order, a cut sequence, an overlong slash, a surrogate, an
    // impossible lead byte and a point above 0x10FFFF.
    const Case cases[] = {
        { "plain", true }, { "caf\xc3\xa9", true }, { "\xe2\x80\xa8", true }, { "\xf0\x9f\x98\x80", true },
        { "\xc3", false }, { "\xc0\xaf", false }, { "\xed\xa0\x80", false }, { "\xff", false }, { "\xf4\x90\x80\x80", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        QBURLResponse response;
        response.setResponseData(c.bytes);
        EXPECT_EQ(response.responseString().has_value(), c.valid);
    }
}
