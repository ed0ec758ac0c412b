#include "VEKPModule.h"

#include "PrintJobs.h"
#include "PrintOutput.h"
#include "SNMPAgent.h"
#include "TcpListener.h"

#include <io-plugin/VEKWire.h>
#include <platform/core/Json.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

namespace {

std::string done(const std::string& payload)
{
    return vekwire::encodeFrame(vekwire::Done, payload);
}

std::string failed()
{
    return vekwire::encodeFrame(vekwire::Failed, {});
}

} // namespace

VEKPModule::~VEKPModule()
{
    m_listenNotifier.cancel();
    m_searchNotifier.cancel();
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_search >= 0)
        ::close(m_search);
}

bool VEKPModule::start(platform::RunLoop& loop, std::uint16_t port)
{
    m_loop = &loop;
    m_listener = listenTcp(m_bindAddress, port, m_port, "vekp");
    if (m_listener < 0)
        return false;
    m_listenNotifier = loop.addNotifier(m_listener, platform::RunLoop::Readable, [this](auto) { m_clients.accept(*m_loop, m_listener); });
    // On a LAN of its own (a test network) the printer answers the search, which a socket bound to the
    // address it serves hears (0.0.0.0 there, so that broadcasts reach it).
    if (m_bindAddress.empty() || m_bindAddress.starts_with("127."))
        return true;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(vekwire::searchPort);
    m_search = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_search < 0 || ::inet_pton(AF_INET, m_bindAddress.c_str(), &address.sin_addr) != 1
        || ::bind(m_search, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "printer-sim: vekp: cannot take the search port %u: %s\n", unsigned(vekwire::searchPort),
            std::strerror(errno));
        return false;
    }
    m_searchNotifier = loop.addNotifier(m_search, platform::RunLoop::Readable, [this](auto) { answerSearch(); });
    return true;
}

void VEKPModule::answerSearch()
{
    char datagram[512];
    sockaddr_in sender {};
    socklen_t size = sizeof sender;
    const ssize_t got = ::recvfrom(m_search, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &size);
    if (got < ssize_t(vekwire::headerSize) || datagram[0] != char(vekwire::Describe))
        return;
    platform::Value description = m_responder.fixture().description.deepCopy();
    if (!description.isDictionary())
        description = platform::Value::dictionary();
    description.set("vekpPort", int(m_port));
    auto json = platform::Json::write(description);
    if (!json)
        return;
    const std::string reply = done(json.value());
    ::sendto(m_search, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&sender), size);
}

bool VEKPModule::consume(Client& client)
{
    for (;;) {
        bool malformed = false;
        auto frame = vekwire::takeFrame(client.input, malformed);
        if (malformed)
            return false;
        if (!frame)
            return true;
        m_current = &client;
        auto reply = answer(frame->code, frame->payload);
        m_current = nullptr;
        if (reply && !sendAll(client.fd, *reply))
            return false;
    }
}

bool VEKPModule::takePrintData(const std::string& payload)
{
    // A printer with nowhere to keep print data refuses it, so that tests can make a write fail.
    if (m_printOutput.empty() && !(m_jobs && m_jobs->keepsJobs()))
        return false;
    if (!m_printOutput.empty() && !appendPrintData(m_printOutput, payload))
        return false;
    if (m_jobs && m_current) {
        if (!m_current->job)
            m_current->job = m_jobs->begin();
        m_jobs->append(m_current->job, payload);
    }
    return true;
}

void VEKPModule::endJob(Client& client)
{
    if (m_jobs && client.job)
        m_jobs->end(client.job);
    client.job = 0;
}

std::optional<std::string> VEKPModule::answer(std::uint8_t operation, const std::string& payload)
{
    const auto& fixture = m_responder.fixture();
    switch (operation) {
    case vekwire::Describe: {
        auto json = platform::Json::write(fixture.description);
        return json ? done(json.value()) : failed();
    }
    case vekwire::Info: {
        std::string words;
        for (unsigned word : { unsigned(fixture.connectionKind), 0u, unsigned(fixture.transport) }) {
            words.push_back(static_cast<char>(word & 0xFF));
            words.push_back(static_cast<char>(word >> 8));
        }
        return done(words);
    }
    case vekwire::Status: {
        auto reply = m_responder.statusReply();
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::DeviceID: {
        auto reply = m_responder.deviceIDReply();
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::Control: {
        // A message the agent does not answer fails at once rather than leave the plug-in waiting.
        if (m_snmp && SNMPAgent::isUSBCommand(payload)) {
            auto reply = m_snmp->answerUSB(payload);
            return reply ? done(*reply) : failed();
        }
        auto reply = m_responder.reply(payload);
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::End4Write:
        if (m_current)
            m_current->lastEnd4Command = payload;
        return done({});
    case vekwire::End4Read: {
        if (!m_current || m_current->lastEnd4Command.empty())
            return failed();
        auto reply = m_responder.reply(m_current->lastEnd4Command);
        m_current->lastEnd4Command.clear();
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::SNMP: {
        auto reply = m_snmp ? m_snmp->answer(payload) : std::nullopt;
        return reply ? done(*reply) : failed();
    }
    case vekwire::PrintData:
        return takePrintData(payload) ? done({}) : failed();
    default:
        return failed();
    }
}

} // namespace printersim
