// The update server, the redirect service and the data-collection server on one loopback port.
#pragma once

#include "FaultRules.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

class LocalServers {
public:
    // With a certificate and key (PEM files) the servers speak HTTPS only.
    struct Tls {
        std::filesystem::path certificate;
        std::filesystem::path key;
    };
    LocalServers(std::filesystem::path fixtures, FaultRules faults, std::string redirectRules, std::optional<Tls> tls = {});
    ~LocalServers();

    // Whether the servers could be set up (a TLS certificate and key that load).
    bool isValid() const;
    // Binds 127.0.0.1 (`port` 0: any free one); the port, or -1.
    int bind(int port);
    // Serves until stop().
    void serve();
    void stop();

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    void answerUpdate(const std::string& cti, httplib::Response& response);
    void answerRedirect(const httplib::Request& request, httplib::Response& response);
    void answerCollection(const std::string& endpoint, httplib::Response& response);
    void answerFile(const std::string& relative, httplib::Response& response);
    bool applyFault(const FaultRule& rule, httplib::Response& response);
    // A fixture file's text with "{{base}}" replaced by this server's address; false when missing.
    bool readFixture(const std::string& relative, std::string& text) const;
    std::string base() const;

    std::filesystem::path m_fixtures;
    FaultRules m_faults;
    std::string m_redirectRules;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = -1;
    bool m_tls = false;
    std::atomic<unsigned long> m_count { 0 };
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::vector<std::string> m_log;
};
