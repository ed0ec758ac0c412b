// The configuration-protocol instance's request cycle: building, sending, waiting for and
// checking replies.
#include <netsetup/protocols/CKLPC.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLSubnetInfoList.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacketDataFormat.h>
#include <netsetup/protocols/CKLPCPacketFormat.h>
#include <netsetup/protocols/CKLPCPacketList.h>
#include <netsetup/protocols/IKLPCTransport.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

// Runs `attempt` up to `count` times while it times out; the last time-out passes on.
template <typename F> void withAttempts(int count, F&& attempt)
{
    for (int made = 1;; ++made) {
        try {
            attempt();
            return;
        } catch (EKLTimeoutException* e) {
            if (made >= count)
                throw;
            e->Destroy();
        }
    }
}

} // namespace

void CKLPC::Request(CKLPCPacketList* list, CKLTarget* target, bool replyExpected)
{
    if (!list)
        return;
    LoadKeyProperties(target);
    for (auto it = list->FunctionIterator(); !list->IsFunctionIteratorEnd(it); ++it) {
        CKLPCFunction* function = *it;
        CKLPCPacketFormat* format = m_driver ? m_driver->GetPacketFormat(function->GetKey()) : nullptr;
        if (!format)
            continue;
        try {
            requestOneFunction(function, format, target, replyExpected);
        } catch (EKLTimeoutException* e) {
            if (function->IsOnTimeout())
                throw;
            e->Destroy();
        }
    }
}

bool CKLPC::requestOneFunction(CKLPCFunction* function, CKLPCPacketFormat* format, CKLTarget* target,
                               bool replyExpected)
{
    setFuctionStatus(target, format, false, 0);
    if (CKLMDKLPC::CompareVersion(m_version, format->GetVersion()) < 0)
        return false;
    unsigned char packetType = function->GetPacketType();
    CKLPCPacketDataFormat* sendFormat = format->SearchSendDataFormat(m_driver, m_version, packetType);
    if (!sendFormat && packetType != 'P' && packetType != 'Q')
        return false;
    const CKLString& condition = function->GetCondition();
    if (condition.GetLength() > 0 && !(m_condition && m_condition(condition)))
        return false;

    m_send.MakeHeader(this, function);
    bool modified = false;
    if (sendFormat) {
        CKLTargetLock hold(target);
        int position = CKLPCPacket::kHeaderSize;
        modified = sendFormat->CKLPCFieldList::MakePacket(this, function, &m_send, target, nullptr, position);
    }
    m_send.WriteDataLength();
    if ((packetType == 'S' || packetType == 'I') && !modified && !function->IsForceSetup())
        return false;

    // A password goes out enciphered whenever the device offers a cipher, and never in a plain
    // copy sent ahead of the enciphered one.
    bool password = sendFormat && sendFormat->HasPasswordField();
    std::unique_ptr<CKLPCPacket> enciphered;
    if (m_send.CheckEncrypt(this, format) != 0 || (password && m_encryptionType != 0)) {
        enciphered = std::make_unique<CKLPCPacket>(CKLPCPacket::kSendBufferSize + 1);
        enciphered->Write(0, m_send.GetBuffer(0, m_send.GetDataLength()), m_send.GetDataLength());
        if (m_send.CheckEncrypt(this, format) != 0)
            enciphered->Encrypts(this, format);
        else
            enciphered->EncryptsForced(this);
    }
    CKLPCPacket* toSend = enciphered ? enciphered.get() : &m_send;
    if (!m_transport)
        return false;
    withAttempts(replyExpected && m_retry >= 1 ? m_retry : 1, [&] {
        if (enciphered && function->IsSendUnencryption() && !password)
            sendPacket(m_send);
        sendPacket(*toSend);
        if (replyExpected)
            recvPacketWithTimeout(function, format, sendFormat, &m_send, target);
    });
    m_lastRequest.Clear();
    m_lastRequest.Write(0, m_send.GetBuffer(0, m_send.GetDataLength()), m_send.GetDataLength());
    m_lastFunction = function;
    m_lastFormat = format;
    m_lastSendFormat = sendFormat;
    return true;
}

void CKLPC::sendPacket(const CKLPCPacket& packet)
{
    const unsigned char* bytes = packet.GetBuffer(0, packet.GetDataLength());
    if (m_useSubnet && m_subnets && m_subnets->GetCount() > 0) {
        for (int i = 0; i < m_subnets->GetCount(); ++i) {
            m_transport->SetToAddress(m_subnets->GetAt(i)->GetSubnetBroadcastString());
            m_transport->WritePacket(bytes, packet.GetDataLength());
        }
        m_transport->SetToAddress(nullptr);
        return;
    }
    m_transport->SetToAddress(nullptr);
    m_transport->WritePacket(bytes, packet.GetDataLength());
}

void CKLPC::Recv(CKLTarget* target)
{
    if (!m_lastFunction)
        KL_THROW(EKLTimeoutException, "KLMDKLPC", "KLPC");
    withAttempts(m_retry >= 1 ? m_retry : 1,
                 [&] { recvPacketWithTimeout(m_lastFunction, m_lastFormat, m_lastSendFormat, &m_lastRequest, target); });
}

void CKLPC::recvPacketWithTimeout(CKLPCFunction* function, CKLPCPacketFormat* format,
                                  CKLPCPacketDataFormat* sendFormat, CKLPCPacket* request, CKLTarget* target)
{
    if (!m_transport)
        return;
    using namespace std::chrono;
    // One deadline for the whole wait: laps of less than a millisecond still use up the time.
    platform::Clock& clock = platform::Clock::current();
    const auto deadline = clock.deadlineAfter(milliseconds(m_timeout > 0 ? m_timeout : 0));
    for (;;) {
        auto left = duration_cast<microseconds>(deadline - clock.now()).count();
        int leftMs = left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
        m_recv.Clear();
        int got = m_transport->ReadPacket(m_recv.GetBuffer(0, 0), m_recv.GetBufferSize() - 1, leftMs);
        m_recv.SetDataLength(got);
        int result;
        try {
            result = checkAndExpandReplyData(target, &m_recv, request, function, format, sendFormat);
        } catch (EKLErrorResultException*) {
            // The error answer still becomes the function's status.
            setFuctionStatus(target, format, true, m_recv.GetResult());
            m_transport->SetLastPacketStatus(2);
            throw;
        }
        setFuctionStatus(target, format, true, m_recv.GetResult());
        m_transport->SetLastPacketStatus(result == 0 ? 0 : result == 1 ? 1 : 2);
        if (result == 0 || result == 3)
            return;
        if (clock.now() >= deadline)
            KL_THROW(EKLTimeoutException, "KLMDKLPC", "KLPC");
    }
}

void CKLPC::raiseErrorResult(const CKLPCPacket* reply, CKLPCPacketFormat* format) const
{
    CKLString name = getExceptionProtocolName(reply->GetPacketType(), format);
    KL_THROW(EKLErrorResultException, "KLMDKLPC", "KLPC", name, reply->GetResult());
}

int CKLPC::checkAndExpandReplyData(CKLTarget* target, CKLPCPacket* reply, CKLPCPacket* request,
                                   CKLPCFunction* function, CKLPCPacketFormat* format,
                                   CKLPCPacketDataFormat* sendFormat)
{
    KL_TRY
    {
        if (!reply || !reply->CheckHeaderSize() || !reply->CheckProtocolID() || reply->GetPacketType() == 0)
            return 1;
        if (!request || !request->CheckHeaderSize() || !reply->CheckReplyPacketType(request->GetPacketType()) ||
            reply->GetDeviceType() != request->GetDeviceType() || !reply->CheckFunction(request->GetFunction()))
            return 1;
        unsigned short code = reply->GetResult();
        bool errorWithData = code >= 0x1000 && code <= 0xDFFF;
        if (m_unicast) {
            if (code >= 0xFF00)
                return function->IsOnUnsupported() ? (raiseErrorResult(reply, format), 3) : 3;
            if (code >= 0xF000)
                return function->IsOnError() ? (raiseErrorResult(reply, format), 3) : 3;
            if (errorWithData && !function->IsErrorWithDataOK())
                return function->IsOnErrorWithData() ? (raiseErrorResult(reply, format), 3) : 3;
        } else {
            if (code == 0xFF01) {
                reply->Dencrypts(this, format);
                CKLPCPacketDataFormat* recvFormat =
                    format ? format->SearchRecvDataFormat(m_driver, m_version, reply->GetResultBytes(), reply->GetPacketType())
                           : nullptr;
                if (!checkMACAddress(reply, request, sendFormat, recvFormat))
                    return 2;
                return function->IsOnUnsupported() ? (raiseErrorResult(reply, format), 3) : 3;
            }
            if (code >= 0xF000)
                return 2;
        }
        reply->Dencrypts(this, format);
        CKLPCPacketDataFormat* recvFormat =
            format ? format->SearchRecvDataFormat(m_driver, m_version, reply->GetResultBytes(), reply->GetPacketType())
                   : nullptr;
        if (!checkMACAddress(reply, request, sendFormat, recvFormat))
            return 2;
        if (!m_unicast && errorWithData && !function->IsErrorWithDataOK())
            return function->IsOnErrorWithData() ? (raiseErrorResult(reply, format), 3) : 3;
        if (!target)
            return 0;
        if (recvFormat)
            recvFormat->ExpandPacket(this, function, reply, target);
        if (function->IsSaveDeviceNumber()) {
            CKLTargetLock hold(target);
            if (CKLProperty* node = GetKeyProperty(target, "DeviceNumber", true))
                node->Set(reply->GetDeviceNumber());
        }
        return 0;
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

bool CKLPC::checkMACAddress(CKLPCPacket* reply, CKLPCPacket* request, CKLPCPacketDataFormat* sendFormat,
                            CKLPCPacketDataFormat* recvFormat) const
{
    if (!recvFormat)
        return true;
    unsigned char expected[6];
    int n = sendFormat ? sendFormat->GetMACFieldOffset() : -1;
    if (request && n >= 0 && 20 + n <= request->GetDataLength()) {
        std::memcpy(expected, request->GetBuffer(14 + n, 6), 6);
    } else {
        if (m_macAddress.IsEmpty())
            return true;
        std::memcpy(expected, m_macAddress.GetAddressBytes(), 6);
    }
    int m = recvFormat->GetMACFieldOffset();
    if (m < 0)
        return true;
    if (20 + m > reply->GetDataLength())
        return false;
    return std::memcmp(reply->GetBuffer(14 + m, 6), expected, 6) == 0;
}

void CKLPC::setFuctionStatus(CKLTarget* target, CKLPCPacketFormat* format, bool set, unsigned short code)
{
    if (!target || !format || format->GetPropertyPath().GetLength() == 0)
        return;
    CKLTargetLock hold(target);
    CKLProperty* node = target->GetRootProperty()->PathToProperty(format->GetPropertyPath(), true);
    if (!node)
        return;
    if (set)
        node->Set(code);
    else
        node->AllocValue(KL_VT_EMPTY);
}

CKLString CKLPC::getExceptionProtocolName(unsigned char packetType, CKLPCPacketFormat* format) const
{
    CKLString name("KLPC");
    if (format) {
        name += "(";
        name += format->GetDeviceType();
        name += "-";
        name += format->GetFunction();
        name += " ";
        name += static_cast<char>(packetType - 32);
        name += ")";
    }
    return name;
}
