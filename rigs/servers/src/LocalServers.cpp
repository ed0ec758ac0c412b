/*
 * Answers update, redirect, file and data-collection requests from a fixture folder through one
 * handler for GET and POST. Each request is numbered and logged, then offered to the fault rules,
 * and only if no fault answers it is it routed by method and path. Most answers are fixture texts
 * in which a placeholder becomes this server's own address, so bind() has to come before serve().
 * Requests can run in parallel: the mutex guards the log and the stopping flag, and the counter is
 * atomic. stop() is called from another thread and also wakes answers held by a stall.
 */
#include "LocalServers.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxFixtureSize = 64u << 20;

// A fixture path from a request: plain segments only, never climbing out of the fixture folder.
bool isSafeRelative(const std::string& relative)
{
    if (relative.empty() || relative.front() == '/')
        return false;
    // "files/../faults.txt" splits into "files", ".." and "faults.txt", and is refused at the
    // second segment.
    std::istringstream segments(relative);
    std::string segment;
    while (std::getline(segments, segment, '/'))
        if (segment.empty() || segment == "." || segment == "..")
            return false;
    // A zero byte would end the name early in the system's file calls, and a backslash separates
    // folders on some platforms.
    return relative.find('\0') == std::string::npos && relative.find('\\') == std::string::npos;
}

std::string contentTypeOf(const std::string& path)
{
    // The comparison is case-sensitive: ".txt" is text, while ".TXT" falls through to the binary
    // type.
    auto extension = fs::path(path).extension().string();
    if (extension == ".json")
        return "application/json";
    if (extension == ".plist" || extension == ".xml")
        return "application/xml";
    if (extension == ".html")
        return "text/html";
    if (extension == ".txt" || extension == ".QTP")
        return "text/plain";
    return "application/octet-stream";
}

} // namespace

// A certificate or key that does not load is not reported here; isValid() tells, and should be
// asked before bind().
LocalServers::LocalServers(fs::path fixtures, FaultRules faults, std::string redirectRules, std::optional<Tls> tls)
    : m_fixtures(std::move(fixtures))
    , m_faults(std::move(faults))
    , m_redirectRules(std::move(redirectRules))
    , m_server(tls ? std::unique_ptr<httplib::Server>(std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str()))
                   : std::make_unique<httplib::Server>())
    , m_tls(tls.has_value())
{
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    // The patterns take in every path, so unknown ones reach handle() too and are counted and
    // logged before their 404.
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    // Request bodies are limited to 1 << 20 = 1,048,576 bytes; the library refuses larger ones
    // itself.
    m_server->set_payload_max_length(1u << 20);
}

LocalServers::~LocalServers() = default;

bool LocalServers::isValid() const { return m_server->is_valid(); }

int LocalServers::bind(int port)
{
    // The port is kept because base() builds the address from it, for redirects as well as fixture
    // texts.
    if (port == 0)
        m_port = m_server->bind_to_any_port("127.0.0.1");
    else
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    return m_port;
}

void LocalServers::serve()
{
    m_server->listen_after_bind();
}

void LocalServers::stop()
{
    {
        // The flag changes under the mutex so that a stalled answer cannot check it, miss the
        // notification and then sleep on.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Stalled answers are woken before the server stops, since serve() returns only when the
    // worker threads have finished.
    m_stopped.notify_all();
    m_server->stop();
}

std::string LocalServers::base() const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

// On failure `text` keeps its old value, which lets callers put in a default.
bool LocalServers::readFixture(const std::string& relative, std::string& text) const
{
    if (!isSafeRelative(relative))
        return false;
    fs::path path = m_fixtures / relative;
    std::error_code error;
    // The error-code overloads do not throw. If the size cannot be read, file_size returns the
    // largest value, so the file is refused by the same comparison.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > maxFixtureSize)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    const std::string placeholder = "{{base}}";
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), base());
        at += base().size();
    }
    return true;
}

void LocalServers::handle(const httplib::Request& request, httplib::Response& response)
{
    RequestFacts facts;
    facts.path = request.path;
    facts.cti = request.has_param("CTI") ? request.get_param_value("CTI") : std::string();
    facts.body = request.body;
    // Answered before the counter moves, so a test may read the log without changing the numbers
    // the fault rules see.
    if (request.path == "/_requests") {
        std::lock_guard lock(m_mutex);
        std::string all;
        for (const auto& line : m_log)
            all += line + "\n";
        response.set_content(all, "text/plain");
        return;
    }
    // The number is taken before the log is locked, so lines of overlapping requests may stand in
    // a different order than their numbers.
    facts.number = ++m_count;
    {
        std::string query;
        // The library keeps parameters decoded and sorted by name: "LG2=EN&CTI=4" is logged as
        // "?CTI=4&LG2=EN".
        for (const auto& [name, value] : request.params)
            query += (query.empty() ? "?" : "&") + name + "=" + value;
        std::string body = request.body;
        // Line breaks become blanks so that a body of several lines still takes one log line.
        for (char& c : body)
            if (c == '\n' || c == '\r')
                c = ' ';
        std::lock_guard lock(m_mutex);
        m_log.push_back(std::to_string(facts.number) + " " + request.method + " " + request.path + query
            + (body.empty() ? "" : " " + body));
    }
    // The request is in the log already, so one answered by a fault shows up there too. An action
    // applyFault does not know falls through to the normal answer.
    if (const FaultRule* rule = m_faults.match(facts))
        if (applyFault(*rule, response))
            return;

    // Matches "/upd/dl/01/DriverUpdateInfo" and "/upd/dl_ab1/02/DriverDownloadInfo", but not a
    // "03" folder. Being static, it is compiled once.
    static const std::regex updatePath("^/upd/dl(_[a-z0-9]+)?/0[12]/Driver(Update|Download)Info$");
    if (request.method == "GET" && std::regex_match(request.path, updatePath)) {
        answerUpdate(facts.cti, response);
    } else if (request.method == "GET" && request.path == "/redirect") {
        answerRedirect(request, response);
    } else if (request.method == "GET" && request.path == "/") {
        response.set_content("<html><body>home</body></html>", "text/html");
    } else if (request.method == "GET" && request.path.rfind("/files/", 0) == 0) {
        answerFile(request.path.substr(7), response);
    } else if (request.method == "POST" && request.path == "/collect") {
        response.status = 200; // the analytics measurement endpoint answers every hit alike
    } else if (request.method == "POST" && request.path.rfind("/s/", 0) == 0) {
        std::string endpoint = request.path.substr(3);
        // "devices/statuses" is shortened to "statuses", so its fixture is dc/statuses.json and
        // needs no subfolder.
        if (endpoint == "invite" || endpoint == "regist" || endpoint == "status" || endpoint == "devices/statuses")
            answerCollection(endpoint == "devices/statuses" ? "statuses" : endpoint, response);
        else
            response.status = 404;
    } else {
        response.status = 404;
    }
}

// Returns true when the response is complete, and false to let the request be routed as usual.
bool LocalServers::applyFault(const FaultRule& rule, httplib::Response& response)
{
    if (rule.action == "fail") {
        int status = 500;
        // An argument that is no number, or is too large for an int, leaves the status at 500.
        try {
            status = std::stoi(rule.argument);
        } catch (...) {
        }
        response.status = status;
        response.set_content("failure chosen by the fixture", "text/plain");
    } else if (rule.action == "message") {
        response.set_content("Result\n\nMessage=" + rule.argument + "\n", "text/plain");
    } else if (rule.action == "nonjson") {
        response.set_content("<html>this is no JSON</html>", "text/html");
    } else if (rule.action == "wrongsize") {
        // Announces more bytes than it sends, then ends the answer.
        auto text = std::make_shared<std::string>("partial");
        // Announces 107 bytes and sends 7. The call at offset 7 returns false, which breaks off
        // the answer. The provider runs after this function has returned, so it shares ownership
        // of the text.
        response.set_content_provider(text->size() + 100, "application/octet-stream",
            [text](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset < text->size()) {
                    sink.write(text->data() + offset, text->size() - offset);
                    return true;
                }
                return false;
            });
    } else if (rule.action == "stall") {
        std::unique_lock lock(m_mutex);
        // Waiting releases the mutex, so other requests can still be logged. The hold ends at
        // stop() or after 60 seconds, then answers 503.
        m_stopped.wait_for(lock, std::chrono::seconds(60), [this] { return m_stopping; });
        response.status = 503;
    } else if (rule.action == "answer") {
        std::string text;
        // A missing fixture still counts as handled, so the request gets 404 rather than its usual
        // answer.
        if (!readFixture(rule.argument, text)) {
            response.status = 404;
            return true;
        }
        response.set_content(text, contentTypeOf(rule.argument).c_str());
    } else {
        return false;
    }
    return true;
}

void LocalServers::answerUpdate(const std::string& cti, httplib::Response& response)
{
    std::string text;
    // Only digits may enter the file name: "4" reads update/cti-4.txt. Anything else, or a missing
    // fixture, gives the bare "Result" line with status 200.
    if (cti.empty() || cti.find_first_not_of("0123456789") != std::string::npos
        || !readFixture("update/cti-" + cti + ".txt", text))
        text = "Result\n";
    response.set_content(text, "text/plain");
}

void LocalServers::answerRedirect(const httplib::Request& request, httplib::Response& response)
{
    // Rules: "<NAME>=<value> <target>", the first whose parameter the query holds wins; else the home page.
    std::string target = base() + "/";
    std::istringstream lines(m_redirectRules);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line);
        std::string condition, destination;
        // Lines with fewer than two tokens, blank ones included, are skipped. The condition has at
        // least one character when front() looks at it.
        if (!(tokens >> condition >> destination) || condition.front() == '#')
            continue;
        auto equals = condition.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = condition.substr(0, equals);
        // The rule "PRN=XP_4100 {{base}}/files/a.txt" applies to the query "PRN=XP_4100"; the
        // value must be equal, not just present.
        if (request.has_param(name.c_str()) && request.get_param_value(name.c_str()) == condition.substr(equals + 1)) {
            target = destination;
            auto at = target.find("{{base}}");
            if (at != std::string::npos)
                target.replace(at, 8, base());
            break;
        }
    }
    response.set_redirect(target, 302);
}

void LocalServers::answerCollection(const std::string& endpoint, httplib::Response& response)
{
    std::string text;
    // An endpoint without a fixture reports success, so a folder needs files only for answers that
    // differ.
    if (!readFixture("dc/" + endpoint + ".json", text))
        text = "{\"result\":true}";
    response.set_content(text, "application/json");
}

void LocalServers::answerFile(const std::string& relative, httplib::Response& response)
{
    std::string text;
    if (!readFixture("files/" + relative, text)) {
        response.status = 404;
        return;
    }
    response.set_content(text, contentTypeOf(relative).c_str());
}
