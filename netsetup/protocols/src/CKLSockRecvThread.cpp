// The socket module's receive thread.
#include <netsetup/protocols/CKLSockRecvThread.h>

#include <netsetup/core/EKLException.h>

// Receives from one socket and queues each packet at the owner until an end is requested or the
// socket fails. The packet member is reused for every round, and pushPacket stores a copy of it.
CKLSockRecvThread::CKLSockRecvThread(_KL_SOCKET_MODE mode, CKLSock* owner, CKLSocket* socket, int waitInterval,
                                     int bufferSize)
    : m_mode(mode), m_owner(owner), m_waitInterval(waitInterval)
{
    m_packet.socket = socket;
    m_packet.data.reserve(static_cast<size_t>(bufferSize > 0 ? bufferSize : 0));
}

CKLSockRecvThread::~CKLSockRecvThread() = default;

void CKLSockRecvThread::OnThread(void*)
{
    const int size = static_cast<int>(m_packet.data.capacity());
    CKLSocket* socket = m_packet.socket;
    while (!IsRequestEnd()) {
        try {
            socket->WaitRecv(m_waitInterval, nullptr);
            // Back to full size each round, since the last packet trimmed the vector to its own
            // length.
            m_packet.data.resize(static_cast<size_t>(size));
            int count = socket->GetProtocol() == KL_PROTOCOL_TCP
                            ? socket->Recv(m_packet.data.data(), size)
                            : socket->RecvFrom(m_packet.data.data(), size, &m_packet.sender);
            m_packet.data.resize(static_cast<size_t>(count));
            m_owner->pushPacket(m_packet);
        } catch (EKLTimeoutException* e) {
            // Nothing arrived in this interval; the loop goes round to check for an end request.
            e->Destroy();
        } catch (EKLException* e) {
            // A closed socket or a peer that went away: this thread's work is over.
            e->Destroy();
            return;
        }
    }
}
