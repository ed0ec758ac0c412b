// A byte connection for the tests of the configuration service: every exchange (Open) answers the
// next scripted reply, the last one repeating, in reads of at most `block` bytes. kMessageID in a
// reply becomes the MessageID of the request written before it. Past the reply's end a read fails with
// `endResult`, or, with `endOfMessage`, the last bytes carry the end-of-message flag.
#pragma once

#include <netsetup/config-manager/IKLECMUSBConnectionIF.h>

#include <algorithm>

#include <string>
#include <vector>

class ScriptedConnection : public IKLECMUSBConnectionIF {
public:
    explicit ScriptedConnection(std::vector<std::string> replies, bool endOfMessage = false)
        : m_replies(std::move(replies)), m_endOfMessage(endOfMessage)
    {
    }

    CKLString GetConnectionID() const override { return CKLString("scripted"); }
    CKLString GetWSAToHostName() const override { return CKLString("192.168.0.10:80"); }
    CKLString GetConnectionName() const override { return CKLString(name.c_str()); }
    CKLString GetModelName() const override { return CKLString("NV-Sim 500"); }
    _KLECM_RESULT Open() override
    {
        ++opens;
        if (openResult != KLECM_RESULT_SUCCESS)
            return openResult;
        requests.emplace_back();
        m_reply.clear();
        m_replyMade = false;
        m_offset = 0;
        m_open = true;
        return KLECM_RESULT_SUCCESS;
    }
    _KLECM_RESULT Close() override
    {
        m_open = false;
        return KLECM_RESULT_SUCCESS;
    }
    _KLECM_RESULT Write(const unsigned char* bytes, int size, int& written, bool) override
    {
        if (!m_open || requests.empty())
            return KLECM_RESULT_NOT_INITIALIZED;
        requests.back().append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
        written = size;
        return KLECM_RESULT_SUCCESS;
    }
    _KLECM_RESULT Read(unsigned char* buffer, int size, int& read, bool& endOfMessage) override
    {
        read = 0;
        endOfMessage = false;
        if (!m_open)
            return KLECM_RESULT_NOT_INITIALIZED;
        if (!m_replyMade)
            makeReply();
        if (m_offset >= m_reply.size()) {
            if (m_endOfMessage) {
                endOfMessage = true;
                return KLECM_RESULT_SUCCESS;
            }
            return endResult;
        }
        size_t count = std::min<size_t>({static_cast<size_t>(size), block, m_reply.size() - m_offset});
        std::copy_n(m_reply.data() + m_offset, count, buffer);
        m_offset += count;
        read = static_cast<int>(count);
        endOfMessage = m_endOfMessage && m_offset >= m_reply.size();
        return KLECM_RESULT_SUCCESS;
    }
    void Destroy() override { delete this; }

    // Stands in a reply for the MessageID of the request before it.
    inline static const std::string kMessageID = "urn:uuid:XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX";

    std::string name = "IJCPv1:USB";
    std::vector<std::string> requests;
    int opens = 0;
    size_t block = 2048;
    _KLECM_RESULT openResult = KLECM_RESULT_SUCCESS;
    _KLECM_RESULT endResult = KLECM_RESULT_INTERNAL_ERROR;

private:
    void makeReply()
    {
        m_replyMade = true;
        size_t index = requests.size() - 1;
        m_reply = m_replies.empty() ? std::string() : m_replies[std::min(index, m_replies.size() - 1)];
        const std::string& request = requests.back();
        std::string id;
        auto at = request.find("urn:uuid:");
        if (at != std::string::npos)
            id = request.substr(at, request.find('<', at) - at);
        // The mark has the length of a MessageID, so length fields and chunk sizes stay right.
        if (id.size() == kMessageID.size())
            for (auto mark = m_reply.find(kMessageID); mark != std::string::npos; mark = m_reply.find(kMessageID))
                m_reply.replace(mark, id.size(), id);
    }

    std::vector<std::string> m_replies;
    bool m_endOfMessage;
    std::string m_reply;
    bool m_replyMade = false;
    size_t m_offset = 0;
    bool m_open = false;
};
