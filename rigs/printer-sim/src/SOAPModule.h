// `soap`: the configuration service over HTTP, POST /Norvo_WS_Config on its own port (80 inside a
// test's network namespace), answered by the SOAPService. One request per connection: the answer
// is sent and the connection closed.
#pragma once

#include "SOAPService.h"
#include "SimModule.h"
#include "TcpClients.h"

#include <platform/core/RunLoop.h>

namespace printersim {

class SOAPModule : public SimModule {
public:
    SOAPModule(SOAPService& service, std::string bindAddress);
    ~SOAPModule() override;

    std::string name() const override { return "soap"; }
    bool start(platform::RunLoop& loop, std::uint16_t port) override;
    std::uint16_t port() const override { return m_port; }

    // The HTTP answer to the bytes gathered so far: empty while the request is incomplete, the
    // answer once it is whole; `bad` for a request that can never become whole.
    static std::string respond(SOAPService& service, const std::string& input, bool& bad);

private:
    SOAPService& m_service;
    std::string m_bindAddress;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    platform::RunLoop* m_loop = nullptr;
    platform::NotifierHandle m_listenNotifier;
    TcpClients<> m_clients;
};

} // namespace printersim
