// Scanner replies over arbitrary bytes: the bytes stand for everything the scanner answers after the
// inquiry request's acknowledgement, read by the "INFO" exchange.
#include <reachwell/SCL2DataEnumerator.h>
#include <reachwell/SCL2Scanner.h>
#include <reachwell/SCL2Transport.h>

#include <tessel/QBLog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

class ReplayTransport : public SCL2Transport {
public:
    ReplayTransport(const std::uint8_t* data, std::size_t size) : m_data(data, data + size) { }

    int write(const std::uint8_t* bytes, std::size_t length) override
    {
        if (length == 2 && bytes[0] == 0x1C)
            m_ack = true;
        return 0;
    }

    int read(std::uint8_t* buffer, std::size_t length) override
    {
        if (m_ack && length == 1) {
            m_ack = false;
            *buffer = 0x06;
            return 0;
        }
        if (m_data.size() - m_position < length)
            return -1;
        std::memcpy(buffer, m_data.data() + m_position, length);
        m_position += length;
        return 0;
    }

private:
    QBData m_data;
    std::size_t m_position = 0;
    bool m_ack = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The session logs every exchange; a run of many inputs keeps no log.
    static const bool quiet = [] {
        QBLog::sharedObject()->setLogFilePath("/dev/null");
        return true;
    }();
    (void)quiet;
    {
        SCL2Scanner scanner(std::make_shared<ReplayTransport>(data, size));
        scanner.setRetry(false);
        if (scanner.open() == SCL2Scanner::Success) {
            (void)scanner.version();
            (void)scanner.productName();
        }
    }
    SCL2DataEnumerator items(QBData(data, data + size));
    while (!items.nextObject().isNull()) {
    }
    return 0;
}
