// The printer's SOAP configuration service as the simulator plays it: GetData and SetData answered
// from the fixture's "soap" object, whatever carries the bytes (HTTP, or a USB channel).
//
//   "soap": { "dataSets": { "NWDataInfo": "<d id=\"MACAddress\">..</d>" | ["first", "then", ...] },
//             "setData": "<d ...>" | [...],          content of the Data element SetData returns
//             "receiverFaults": N,                  the first N SetData requests get a soap:Receiver fault
//             "faultWithoutSubcode": true,          such faults carry no Subcode
//             "chunked": true,                      HTTP answers in chunked coding
//             "charsetContentType": true,           HTTP Content-Type with a charset parameter
//             "noRelatesTo": true,                  addressing answers leave out RelatesTo
//             "usbStatus": "000",                   status of the USB reply header
//             "statusReplies": true,                own framing: status replies before the reply packets
//             "wrongPacketID": true,                own framing: reply packets carry another packet ID
//             "linkBlock": N }                      own framing: the link hands out blocks of N bytes
//
// A list of answers is handed out one per request, the last one staying. A GetData naming a data
// set the fixture lacks gets a soap:Sender fault. Namespaces are answered as the request used them.
// Each SetData that is taken is told to the announcer, one line "printer-sim set-data ID=VALUE ...",
// keys and passwords (an ID naming "Key" or "Password") as "ID=(given)".
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace printersim {

class SOAPService {
public:
    struct Reply {
        std::string envelope;
        bool fault = false;
    };

    static platform::Expected<SOAPService> fromFixture(const platform::Value& fixture);

    // Whether the fixture has a "soap" object at all.
    bool enabled() const { return m_enabled; }
    // Answers one request envelope; a request that is no GetData or SetData gets a Sender fault.
    Reply answer(const std::string& request);

    bool chunked() const { return m_chunked; }
    bool charsetContentType() const { return m_charset; }
    const std::string& usbStatus() const { return m_usbStatus; }
    bool statusReplies() const { return m_statusReplies; }
    bool wrongPacketID() const { return m_wrongPacketID; }
    std::size_t linkBlock() const { return m_linkBlock; }
    // The reply to one USB request message ("WSDConfigReq:Operation" ESC CR LF, then the envelope):
    // the status header and the envelope; an unknown header gets a status of "400" and no envelope.
    std::string answerUSB(const std::string& message);
    // Requests seen so far, "GetData:NWDataInfo,WLANDataInfo" or "SetData", in order.
    const std::vector<std::string>& log() const { return m_log; }
    void setAnnouncer(std::function<void(const std::string&)> announce) { m_announce = std::move(announce); }

private:
    struct Answers {
        std::vector<std::string> items;
        std::size_t next = 0;
        const std::string& take();
    };

    bool m_enabled = false;
    std::map<std::string, Answers> m_dataSets;
    Answers m_setData;
    int m_receiverFaults = 0;
    bool m_faultWithoutSubcode = false;
    bool m_chunked = false;
    bool m_charset = false;
    bool m_noRelatesTo = false;
    std::string m_usbStatus = "000";
    bool m_statusReplies = false;
    bool m_wrongPacketID = false;
    std::size_t m_linkBlock = 2048;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_announce;
};

} // namespace printersim
