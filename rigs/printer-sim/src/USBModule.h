// `usb`: the printer's side of the USB plug-in stand-in (outside/usb-plugin), on its own port in the
// stand-ins' wire protocol. A control-channel message is answered whole by the SOAPService; the
// low-level link carries the engine's own framing: switch command, dummy data and "KLD4" request
// packets in, status replies and "KLD4" reply packets out, handed out in blocks.
#pragma once

#include "SOAPService.h"
#include "SimModule.h"
#include "TcpClients.h"

#include <platform/core/RunLoop.h>

namespace printersim {

struct LinkState {
    std::string input;
    std::string message;
    std::string output;
};

class USBModule : public SimModule {
public:
    // `bindAddress` empty: 127.0.0.1.
    explicit USBModule(SOAPService& service, std::string bindAddress = {});
    ~USBModule() override;

    std::string name() const override { return "usb"; }
    bool start(platform::RunLoop& loop, std::uint16_t port) override;
    std::uint16_t port() const override { return m_port; }

    // Takes link bytes: request packets are gathered into `message`; once the last one is in, the
    // reply packets are queued on `output`. False for bytes that can never make a packet.
    static bool takeLink(SOAPService& service, LinkState& link, const std::string& bytes);

private:
    SOAPService& m_service;
    std::string m_bindAddress;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    platform::RunLoop* m_loop = nullptr;
    platform::NotifierHandle m_listenNotifier;
    TcpClients<LinkState> m_clients;
};

} // namespace printersim
