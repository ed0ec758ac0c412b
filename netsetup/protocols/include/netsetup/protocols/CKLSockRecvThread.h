// One receive thread of the socket module: waits on its socket in slices of the wait interval,
// receives each packet into a buffer allocated once and queues a copy on its owner. A closed
// socket or any other failure ends the thread.
#pragma once

#include <netsetup/core/CKLThread.h>
#include <netsetup/protocols/CKLSock.h>

class CKLSockRecvThread : public CKLThread {
public:
    CKLSockRecvThread(_KL_SOCKET_MODE mode, CKLSock* owner, CKLSocket* socket, int waitInterval, int bufferSize);
    ~CKLSockRecvThread() override;

    void OnThread(void* argument) override;

private:
    _KL_SOCKET_MODE m_mode;
    CKLSock* m_owner;
    int m_waitInterval;
    _KLMDSOCK_PACKET_INFO m_packet;
};
