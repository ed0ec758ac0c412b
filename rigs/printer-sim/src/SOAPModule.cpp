// The simulated printer's configuration service over HTTP.
#include "SOAPModule.h"

#include "TcpListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

namespace {

// Requests larger than this are refused.
constexpr std::size_t kMaxRequest = 4 * 1024 * 1024;

// Changes ASCII letters only, whatever the locale, which is enough for header names.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

SOAPModule::SOAPModule(SOAPService& service, std::string bindAddress)
    : m_service(service)
    , m_bindAddress(std::move(bindAddress))
    , m_clients([this](TcpClients<>::Client& client) {
        // Runs on all the input gathered so far. Returning true waits for more bytes, returning
        // false ends the connection, with or without an answer.
        bool bad = false;
        std::string answer = respond(m_service, client.input, bad);
        if (bad)
            return false;
        if (answer.empty())
            return true;
        sendAll(client.fd, answer);
        return false;
    })
{
}

SOAPModule::~SOAPModule()
{
    // The notifier goes first, so that the run loop no longer watches the descriptor when it is
    // closed. The listener is still -1 if start was never called or failed.
    m_listenNotifier.cancel();
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string SOAPModule::respond(SOAPService& service, const std::string& input, bool& bad)
{
    bad = false;
    auto end = input.find("\r\n\r\n");
    if (end == std::string::npos) {
        // A head that has not ended after 65,536 bytes is given up.
        bad = input.size() > 65536;
        return {};
    }
    std::string head = input.substr(0, end);
    // The head was cut before its blank line, so this line break is there only if at least one
    // header follows the request line.
    if (head.rfind("POST /Norvo_WS_Config HTTP/1.1\r\n", 0) != 0) {
        bad = true;
        return {};
    }
    std::size_t length = 0;
    bool haveLength = false;
    // `at` is the line break before the header being read. The request line has 30 characters, so
    // the first break is at 30 and the first header starts at 32.
    for (std::size_t at = head.find("\r\n"); at != std::string::npos;) {
        std::size_t next = head.find("\r\n", at + 2);
        std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        auto colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == "content-length") {
            length = std::strtoul(line.c_str() + colon + 1, nullptr, 10);
            haveLength = true;
        }
        at = next;
    }
    if (!haveLength || length > kMaxRequest) {
        bad = true;
        return {};
    }
    // With the head ending at 100 and a length of 500, 604 bytes are needed. The service must not
    // be asked earlier, because each call logs a request and may use up a listed answer.
    if (input.size() < end + 4 + length)
        return {};
    SOAPService::Reply reply = service.answer(input.substr(end + 4, length));
    std::string answer = reply.fault ? "HTTP/1.1 500 Internal Server Error\r\n" : "HTTP/1.1 200 OK\r\n";
    answer += service.charsetContentType() ? "Content-Type: application/soap+xml; charset=utf-8\r\n"
                                           : "Content-Type: application/soap+xml\r\n";
    // An envelope of 2,500 bytes goes out as chunks of 1000, 1000 and 500, with the sizes in hex
    // as 3e8, 3e8 and 1f4, and the chunk of size 0 ends the body.
    if (service.chunked()) {
        answer += "Transfer-Encoding: chunked\r\n\r\n";
        // Pieces of 1000 bytes, so that a body spans several chunks.
        for (std::size_t at = 0; at < reply.envelope.size(); at += 1000) {
            std::string piece = reply.envelope.substr(at, 1000);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            answer += size + piece + "\r\n";
        }
        answer += "0\r\n\r\n";
    } else {
        answer += "Content-Length: " + std::to_string(reply.envelope.size()) + "\r\n\r\n" + reply.envelope;
    }
    return answer;
}

bool SOAPModule::start(platform::RunLoop& loop, std::uint16_t port)
{
    // The pointer is kept for accepting clients later, so the loop must outlive the listening.
    m_loop = &loop;
    m_listener = listenTcp(m_bindAddress, port, m_port, "soap");
    if (m_listener < 0)
        return false;
    m_listenNotifier =
        loop.addNotifier(m_listener, platform::RunLoop::Readable, [this](auto) { m_clients.accept(*m_loop, m_listener); });
    return true;
}

} // namespace printersim
