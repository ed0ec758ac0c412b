// The simulated printer's USB side.
#include "USBModule.h"

#include "TcpListener.h"

#include <io-plugin/VEKWire.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

namespace {

constexpr std::size_t kReplyPayload = 1000;

std::string packet(unsigned char id, bool last, const std::string& payload)
{
    std::uint32_t length = static_cast<std::uint32_t>(payload.size() + 10);
    std::string out = "KLD4";
    out.push_back(static_cast<char>(id));
    out.push_back(static_cast<char>(last ? 1 : 0));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((length >> shift) & 0xFF));
    return out + payload;
}

} // namespace

USBModule::USBModule(SOAPService& service, std::string bindAddress)
    : m_service(service)
    , m_bindAddress(std::move(bindAddress))
    , m_clients([this](TcpClients<LinkState>::Client& client) {
        for (;;) {
            bool malformed = false;
            auto frame = vekwire::takeFrame(client.input, malformed);
            if (malformed)
                return false;
            if (!frame)
                return true;
            std::string answer;
            if (frame->code == vekwire::USBChannel) {
                answer = m_service.answerUSB(frame->payload);
            } else if (frame->code == vekwire::USBLinkWrite) {
                if (!takeLink(m_service, client, frame->payload))
                    return false;
            } else if (frame->code == vekwire::USBLinkRead) {
                std::size_t count = std::min(client.output.size(), m_service.linkBlock());
                answer = client.output.substr(0, count);
                client.output.erase(0, count);
            } else {
                sendAll(client.fd, vekwire::encodeFrame(vekwire::Failed, {}));
                continue;
            }
            if (!sendAll(client.fd, vekwire::encodeFrame(vekwire::Done, answer)))
                return false;
        }
    })
{
}

USBModule::~USBModule()
{
    m_listenNotifier.cancel();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool USBModule::takeLink(SOAPService& service, LinkState& link, const std::string& bytes)
{
    link.input += bytes;
    for (;;) {
        // The switch command and the dummy data come before every request: skipped up to the packet.
        std::size_t start = link.input.find("KLD4");
        if (start == std::string::npos) {
            // Keep what could be the start of a magic cut by the block.
            if (link.input.size() > 3)
                link.input.erase(0, link.input.size() - 3);
            return link.input.size() < (1u << 20);
        }
        link.input.erase(0, start);
        if (link.input.size() < 14)
            return true;
        std::uint32_t length = 0;
        for (int i = 6; i < 10; ++i)
            length = (length << 8) | static_cast<unsigned char>(link.input[static_cast<std::size_t>(i)]);
        if (length < 14 || length > (1u << 20))
            return false;
        if (link.input.size() < length)
            return true;
        bool last = link.input[5] & 1;
        link.message += link.input.substr(14, length - 14);
        link.input.erase(0, length);
        if (!last)
            continue;
        std::string reply = service.answerUSB(link.message);
        link.message.clear();
        if (service.statusReplies()) {
            link.output += std::string("@BDC ST\r\n") + "BDC status" + "\xff";
            std::string body = "ink";
            link.output += std::string("@BDC ST2\r\n") + static_cast<char>(body.size()) + '\0' + body;
        }
        unsigned char id = service.wrongPacketID() ? 0x22 : 0x21;
        for (std::size_t at = 0; at < reply.size(); at += kReplyPayload) {
            std::string piece = reply.substr(at, kReplyPayload);
            link.output += packet(id, at + kReplyPayload >= reply.size(), piece);
        }
    }
}

bool USBModule::start(platform::RunLoop& loop, std::uint16_t port)
{
    m_loop = &loop;
    m_listener = listenTcp(m_bindAddress, port, m_port, "usb");
    if (m_listener < 0)
        return false;
    m_listenNotifier =
        loop.addNotifier(m_listener, platform::RunLoop::Readable, [this](auto) { m_clients.accept(*m_loop, m_listener); });
    return true;
}

} // namespace printersim
