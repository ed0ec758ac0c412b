// A 1 MB SOAP answer over loopback HTTP: the service client's GetData (request, HTTP framing,
// envelope analysis, Data saved) against a plain socket read of the same bytes from the same server.
#include <netsetup/config-manager/CQOSVEndPoint.h>
#include <netsetup/config-manager/CQOSVOperation.h>
#include <netsetup/config-manager/CQOSVTCPConnection.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/core/CKLMemoryStream.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

std::string text(const CKLString& value) { return static_cast<const char*>(value); }

// Answers every request on 127.0.0.1 with the same 1 MB envelope, its RelatesTo the request's MessageID.
class Server {
public:
    // Builds the two envelope halves, then the listening socket, and starts the thread last,
    // because serve() reads these fields without a lock and relies on their not changing
    // afterwards.
    Server()
    {
        std::string data;
        // An element is 65 bytes plus the digits of its index, so the loop stops at 1,048,620
        // bytes, 44 past the 1,048,576 limit.
        for (int i = 0; data.size() < (1u << 20); ++i)
            data += "<d id=\"Item" + std::to_string(i) + "\">" + std::string(48, 'x') + "</d>";
        std::string wsa = text(CQOSVOperation::WSANamespace());
        std::string config = text(CQOSVOperation::ConfigNamespace());
        m_head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"" +
                 text(CQOSVOperation::SOAPEnvelopeNamespace()) + "\" xmlns:a=\"" + wsa + "\" xmlns:w=\"" + config +
                 "\"><s:Header><a:To>" + wsa + "/role/anonymous</a:To><a:Action>" + config +
                 "/GetDataResponse</a:Action><a:RelatesTo>";
        m_tail = "</a:RelatesTo></s:Header><s:Body><w:GetDataResponse><Data xmlns=\"" +
                 text(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) + "\">" + data +
                 "</Data></w:GetDataResponse></s:Body></s:Envelope>";
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed sin_port lets bind pick a free port, so runs side by side don't collide;
        // getsockname then reads the chosen port back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~Server()
    {
        // The flag is set before the shutdown, which wakes a thread blocked in accept; that call
        // then fails and serve() returns, so the join can finish. An exchange already under way is
        // completed first.
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    // Handles one connection at a time: one request, one answer, then close. plainSocketRead
    // depends on that close to see the end of the answer.
    void serve()
    {
        while (!m_stop) {
            int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            std::string request;
            char buffer[4096];
            std::size_t end = std::string::npos;
            std::size_t length = 0;
            for (;;) {
                ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                // A peer that closes early, or a failed read, still gets an answer built from what
                // has arrived.
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
                // Runs once, when the blank line ending the header is first seen. The field name
                // with its colon and space is 16 characters, and stoul stops at the carriage
                // return. A missing field counts as length 0.
                if (end == std::string::npos && (end = request.find("\r\n\r\n")) != std::string::npos) {
                    auto field = request.find("Content-Length: ");
                    length = field == std::string::npos ? 0 : std::stoul(request.substr(field + 16));
                }
                // The 4 is the blank line itself. For the baseline request the header ends at
                // offset 49, so 49 + 4 + 0 = 53 bytes complete it.
                if (end != std::string::npos && request.size() >= end + 4 + length)
                    break;
            }
            auto id = request.find("urn:uuid:");
            // 45 is the 9 characters of the prefix plus the 36 of a UUID. The baseline request
            // carries no ID, so its RelatesTo stays empty.
            std::string body = m_head + (id == std::string::npos ? "" : request.substr(id, 45)) + m_tail;
            std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
            // send may take only part of the answer, so the loop resumes at the offset reached.
            // MSG_NOSIGNAL turns a closed peer into an error return instead of a signal that would
            // end the process.
            for (std::size_t sent = 0; sent < answer.size();) {
                ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
    }
    std::string m_head;
    std::string m_tail;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

Server& server()
{
    // Built on the first call, which the benchmark makes before its timed loop, and destroyed at
    // exit, which joins the thread.
    static Server instance;
    return instance;
}

// The baseline: the same request bytes written and the whole answer read into memory.
void plainSocketRead(std::string& answer)
{
    static const std::string request = "POST /Norvo_WS_Config HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server().port()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    answer.clear();
    char buffer[2048];
    // Doesn't parse the length: it reads until the server closes the connection.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Reports "ratio": the client's time divided by the plain read's, both measured in each iteration.
void ServiceGetDataAgainstPlainRead(benchmark::State& state)
{
    // One connection object serves all iterations, while the end point is made anew in each.
    CQOSVTCPConnection connection(CKLSocketAddress(KL_PROTOCOL_TCP, "127.0.0.1", server().port()));
    std::list<CKLString> names{CKLString("NWDataInfo")};
    std::string answer;
    // 2 MiB exceeds the whole answer, so the baseline's timed appends needn't reallocate.
    answer.reserve(2 << 20);
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CQOSVHTTPEndPoint endPoint;
        endPoint.SetConnection(&connection);
        CKLMemoryStream out;
        bool fault = false;
        if (endPoint.GetOperation()->GetData(endPoint, names, out, fault) != KLECM_RESULT_SUCCESS) {
            state.SkipWithError("GetData failed");
            break;
        }
        benchmark::DoNotOptimize(out.GetDataLength());
        // The end point and stream are destroyed at the end of the iteration, outside both
        // measured spans.
        ours += seconds(start);
        start = std::chrono::steady_clock::now();
        plainSocketRead(answer);
        benchmark::DoNotOptimize(answer.size());
        baseline += seconds(start);
    }
    // The baseline is still 0 if the first GetData fails, hence the guard. As an example, 6 ms
    // against 2 ms reports 3.
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}

} // namespace

BENCHMARK(ServiceGetDataAgainstPlainRead)->Unit(benchmark::kMillisecond);
