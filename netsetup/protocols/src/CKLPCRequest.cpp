// The configuration-protocol instance's request cycle: building each request, sending it through
// the stream of the instance below, waiting for and checking replies.
#include <netsetup/protocols/CKLPC.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLSubnetInfoList.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacketDataFormat.h>
#include <netsetup/protocols/CKLPCPacketFormat.h>
#include <netsetup/protocols/CKLPCPacketList.h>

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

void CKLPC::postProgress(CKLModuleInstance* instance, CKLModuleParamCollection* params, const char* event, int value)
{
    CKLModuleController* controller = params->GetModuleController();
    if (controller && params->GetProgressListener())
        controller->PostCallbackProgress(instance, params, params->GetTarget(), event, value);
}

void CKLPC::Request(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLPCPacketList* list,
                    bool replyExpected)
{
    KL_TRY
    {
        if (!list || !params)
            return;
        postProgress(instance, params, "EVENT_START_PACKETLIST", list->GetFunctionCount());
        int position = 0;
        for (auto it = list->FunctionIterator(); !list->IsFunctionIteratorEnd(it); ++it) {
            CKLPCFunction* function = *it;
            ++position;
            if (CKLPCPacketFormat* format = getPacketFormat(function->GetKey())) {
                try {
                    requestOneFunction(instance, params, list, function, format, replyExpected);
                } catch (EKLTimeoutException* e) {
                    if (function->IsOnTimeout())
                        throw;
                    e->Destroy();
                }
            }
            postProgress(instance, params, "EVENT_DONE_ONE_PACKET", position);
        }
        postProgress(instance, params, "EVENT_END_PACKETLIST", list->GetFunctionCount());
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

bool CKLPC::requestOneFunction(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLPCPacketList*,
                               CKLPCFunction* function, CKLPCPacketFormat* format, bool replyExpected)
{
    KL_TRY
    {
        CKLTarget* target = params->GetTarget();
        setFuctionStatus(target, format, false, 0);
        if (CKLMDKLPC::CompareVersion(m_version, format->GetVersion()) < 0)
            return false;
        unsigned char packetType = function->GetPacketType();
        CKLPCPacketDataFormat* sendFormat = format->SearchSendDataFormat(m_driver, m_version, packetType);
        if (!sendFormat && packetType != 'P' && packetType != 'Q')
            return false;
        CKLModuleController* controller = params->GetModuleController();
        if (function->GetCondition().GetLength() > 0) {
            // A condition the definitions lack is their fault, not a "no" that silently skips the function.
            if (!controller || !controller->HasScript(function->GetCondition()))
                KL_THROW(EKLNotExistException, "KLMDKLPC", "KLPC", function->GetCondition());
            if (!controller->ExecScript(function->GetCondition(), instance, params, nullptr))
                return false;
        }

        m_send.MakeHeader(this, function);
        bool modified = sendFormat ? sendFormat->MakePacket(this, function, &m_send, target) : false;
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
        // Without a transport below, nothing could be sent: say so instead of passing as sent.
        CKLModuleInstance* sub = instance ? instance->GetFirstSubInstance() : nullptr;
        if (!sub)
            KL_THROW(EKLNullObjectException, "KLMDKLPC", "KLPC");
        withAttempts(replyExpected && m_retry >= 1 ? m_retry : 1, [&] {
            if (enciphered && function->IsSendUnencryption() && !password)
                sendPacketForSubInstance(params, sub, function, sendFormat, &m_send);
            sendPacketForSubInstance(params, sub, function, sendFormat, toSend);
            if (replyExpected)
                recvPacketWithTimeout(instance, params, function, format, sendFormat, &m_send);
        });
        m_lastRequest.Clear();
        m_lastRequest.Write(0, m_send.GetBuffer(0, m_send.GetDataLength()), m_send.GetDataLength());
        m_lastFunction = function;
        m_lastFormat = format;
        m_lastSendFormat = sendFormat;
        return true;
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

void CKLPC::sendPacketForSubInstance(CKLModuleParamCollection* params, CKLModuleInstance* sub, CKLPCFunction*,
                                     CKLPCPacketDataFormat*, CKLPCPacket* packet)
{
    KL_TRY
    {
        CKLModuleController* controller = params->GetModuleController();
        CKLModuleParamCollection* subParams = sub->GetParams();
        *subParams = *params;
        IKLStream* stream = sub->GetSendStream();
        if (!stream->IsOpen())
            stream->Open(KL_OPEN_MODE_WRITE);
        if (CKLModuleParam* to = subParams->GetParam("toAddress", false); to && to->ToString("").GetLength() == 0) {
            CKLString name = to->GetName();
            subParams->RemoveAt(name);
        }
        const unsigned char* bytes = packet->GetBuffer(0, packet->GetDataLength());
        CKLSubnetInfoList* subnets = controller ? controller->GetSubnetInfoList() : nullptr;
        if (m_useSubnet && subnets && subnets->GetCount() > 0) {
            for (int i = 0; i < subnets->GetCount(); ++i) {
                subParams->GetParam("toAddress", true)->Set(subnets->GetAt(i)->GetSubnetBroadcastString());
                stream->Write(bytes, packet->GetDataLength());
                stream->Flush();
            }
            return;
        }
        stream->Write(bytes, packet->GetDataLength());
        stream->Flush();
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

CKLPCPacketFormat* CKLPC::getPacketFormat(const CKLString& key)
{
    return m_driver ? m_driver->GetPacketFormat(key) : nullptr;
}

void CKLPC::Recv(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!m_lastFunction)
            KL_THROW(EKLTimeoutException, "KLMDKLPC", "KLPC");
        withAttempts(m_retry >= 1 ? m_retry : 1, [&] {
            recvPacketWithTimeout(instance, params, m_lastFunction, m_lastFormat, m_lastSendFormat, &m_lastRequest);
        });
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

void CKLPC::recvPacketWithTimeout(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                  CKLPCFunction* function, CKLPCPacketFormat* format,
                                  CKLPCPacketDataFormat* sendFormat, CKLPCPacket* request)
{
    KL_TRY
    {
        CKLModuleInstance* sub = instance ? instance->GetFirstSubInstance() : nullptr;
        if (!sub)
            KL_THROW(EKLNullObjectException, "KLMDKLPC", "KLPC");
        m_recv.Clear();
        CKLModuleParamCollection* subParams = sub->GetParams();
        *subParams = *params;
        IKLStream* stream = sub->GetRecvStream();
        subParams->GetParam("retry", true)->Set(1);
        CKLModuleParam* timeout = subParams->GetParam("timeout", true);
        CKLTarget* target = params->GetTarget();
        using namespace std::chrono;
        // One deadline for the whole wait: laps of less than a millisecond still use up the time.
        platform::Clock& clock = platform::Clock::current();
        const auto deadline = clock.deadlineAfter(milliseconds(m_timeout > 0 ? m_timeout : 0));
        for (;;) {
            auto left = duration_cast<microseconds>(deadline - clock.now()).count();
            timeout->Set(left <= 0 ? 0 : static_cast<int>((left + 999) / 1000));
            m_recv.Clear();
            int got = stream->Read(m_recv.GetBuffer(0, 0), m_recv.GetBufferSize() - 1);
            m_recv.SetDataLength(got > 0 ? got : 0);
            int result;
            try {
                result = checkAndExpandReplyData(target, &m_recv, request, function, format, sendFormat);
            } catch (EKLErrorResultException*) {
                // The error answer still becomes the function's status.
                setFuctionStatus(target, format, true, m_recv.GetResult());
                sub->SetLastPacketStatus(KLCM_PACKET_STATUS_ERROR);
                throw;
            }
            setFuctionStatus(target, format, true, m_recv.GetResult());
            sub->SetLastPacketStatus(result == 0   ? KLCM_PACKET_STATUS_OK
                                     : result == 1 ? KLCM_PACKET_STATUS_SKIP
                                                   : KLCM_PACKET_STATUS_ERROR);
            if (result == 0 || result == 3)
                return;
            if (clock.now() >= deadline)
                KL_THROW(EKLTimeoutException, "KLMDKLPC", "KLPC");
        }
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

void CKLPC::raiseErrorResult(CKLPCPacket* reply, CKLPCPacketFormat* format)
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
        auto recvFormatOf = [&] {
            return format ? format->SearchRecvDataFormat(m_driver, m_version, reply->GetResultBytes(),
                                                         reply->GetPacketType())
                          : nullptr;
        };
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
                if (!checkMACAddress(reply, request, format, sendFormat, recvFormatOf()))
                    return 2;
                return function->IsOnUnsupported() ? (raiseErrorResult(reply, format), 3) : 3;
            }
            if (code >= 0xF000)
                return 2;
        }
        reply->Dencrypts(this, format);
        CKLPCPacketDataFormat* recvFormat = recvFormatOf();
        if (!checkMACAddress(reply, request, format, sendFormat, recvFormat))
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

bool CKLPC::checkMACAddress(CKLPCPacket* reply, CKLPCPacket* request, CKLPCPacketFormat*,
                            CKLPCPacketDataFormat* sendFormat, CKLPCPacketDataFormat* recvFormat)
{
    KL_TRY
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
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

void CKLPC::setFuctionStatus(CKLTarget* target, CKLPCPacketFormat* format, bool set, unsigned short code)
{
    KL_TRY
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
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

CKLString CKLPC::getExceptionProtocolName(unsigned char packetType, CKLPCPacketFormat* format)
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
