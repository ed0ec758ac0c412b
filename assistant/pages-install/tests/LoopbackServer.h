// A loopback HTTP server for the download tests: serves a body at one path after a number of failures.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace pagestest {

class LoopbackServer {
public:
    // Answers 500 to the first `failures` requests of `path`, then `body`.
    LoopbackServer(std::string path, std::string body, int failures)
    {
        m_server.Get(path, [this, body, failures](const httplib::Request&, httplib::Response& response) {
            if (++m_requests <= failures) {
                response.status = 500;
                return;
            }
            response.set_content(body, "application/octet-stream");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_path = std::move(path);
        m_serving = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LoopbackServer()
    {
        m_server.stop();
        m_serving.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + m_path; }
    int requests() const { return m_requests; }

private:
    httplib::Server m_server;
    std::atomic<int> m_requests = 0;
    int m_port = 0;
    std::string m_path;
    std::thread m_serving;
};

} // namespace pagestest
