// The I/O plug-in stand-in's wire protocol (io-plugin/VEKWire.h) over TCP: describe, info record,
// status, device ID, the D4 control exchange and the END4 write and read.
#pragma once

#include "PacketResponder.h"
#include "SimModule.h"
#include "TcpClients.h"

#include <platform/core/RunLoop.h>

#include <map>
#include <memory>
#include <string>

namespace printersim {

class PrintJobs;
class SNMPAgent;

class VEKPModule final : public SimModule {
public:
    // `bindAddress` empty: 127.0.0.1. On any other address the printer also answers the LAN search
    // (vekwire::searchPort).
    explicit VEKPModule(PacketResponder& responder, std::string bindAddress = {})
        : m_responder(responder), m_bindAddress(std::move(bindAddress)) { }
    ~VEKPModule() override;

    std::string name() const override { return "vekp"; }
    bool start(platform::RunLoop& loop, std::uint16_t port) override;
    std::uint16_t port() const override { return m_port; }
    // The agent that answers SNMP messages and "mb" framed control commands; none: such requests fail.
    void setSNMPAgent(SNMPAgent* agent) { m_snmp = agent; }
    // Appends the print data the plug-in sends to this file; without one, and without jobs that keep their
    // data, print data is refused.
    void setPrintOutput(std::string path) { m_printOutput = std::move(path); }
    // Keeps the print data of each connection as one job, which ends when the connection closes.
    void setPrintJobs(PrintJobs* jobs) { m_jobs = jobs; }

    // The answer frame to one request frame; nullopt when the printer stalls it. Exposed for tests.
    std::optional<std::string> answer(std::uint8_t operation, const std::string& payload);

private:
    struct ClientState {
        std::string lastEnd4Command;
        int job = 0;
    };
    using Client = TcpClients<ClientState>::Client;

    // Answers one search datagram waiting on the search socket.
    void answerSearch();
    // Answers every whole frame in the connection's buffer; false ends the connection.
    bool consume(Client& client);
    void endJob(Client& client);
    bool takePrintData(const std::string& payload);

    PacketResponder& m_responder;
    std::string m_bindAddress;
    platform::RunLoop* m_loop = nullptr;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    platform::NotifierHandle m_listenNotifier;
    // The UDP socket of the LAN search, open only when the printer serves an address of a LAN.
    int m_search = -1;
    platform::NotifierHandle m_searchNotifier;
    TcpClients<ClientState> m_clients{[this](Client& client) { return consume(client); },
        [this](Client& client) { endJob(client); }};
    Client* m_current = nullptr;
    SNMPAgent* m_snmp = nullptr;
    std::string m_printOutput;
    PrintJobs* m_jobs = nullptr;
};

} // namespace printersim
