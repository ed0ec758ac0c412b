// The configuration service's client over scripted connections: the HTTP and USB framings, the
// analysis of SOAP responses, the requests it writes, and the manager's end points.
#include <testing/TestNetwork.h>
#include "ScriptedConnection.h"
#include "TestConverter.h"

#include <netsetup/config-manager/CQOSVEndPoint.h>
#include <netsetup/config-manager/CQOSVManager.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/config-manager/CQOSVTCPConnection.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLSocket.h>

#include <platform/core/Clock.h>

#include <arpa/inet.h>
#include <future>

#include <gtest/gtest.h>

namespace {

std::string text(const CKLString& value) { return static_cast<const char*>(value); }

const std::string kSoap = "http://www.w3.org/2003/05/soap-envelope";

std::string wsa() { return text(CQOSVOperation::WSANamespace()); }
std::string config() { return text(CQOSVOperation::ConfigNamespace()); }
std::string configData() { return text(CQOSVWECDataUtility::GetConfigDataNamespaceURI()); }

std::string envelope(const std::string& header, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"" + kSoap + "\" xmlns:a=\"" + wsa() +
           "\" xmlns:w=\"" + config() + "\">" + header + "<s:Body>" + body + "</s:Body></s:Envelope>";
}

std::string header(const std::string& relatesTo = "<a:RelatesTo>" + ScriptedConnection::kMessageID + "</a:RelatesTo>",
                   const std::string& action = "/GetDataResponse")
{
    std::string actionText = action.rfind("http", 0) == 0 ? action : config() + action;
    return "<s:Header><a:To>" + wsa() + "/role/anonymous</a:To><a:Action>" + actionText + "</a:Action>" + relatesTo +
           "</s:Header>";
}

std::string getResponse(const std::string& inner = "<d id=\"MACAddress\">00:11:22:33:44:55</d>")
{
    return "<w:GetDataResponse><Data xmlns=\"" + configData() + "\">" + inner + "</Data></w:GetDataResponse>";
}

std::string fault(const std::string& code)
{
    return "<s:Fault>" + code + "<s:Reason><s:Text xml:lang=\"en\">no</s:Text></s:Reason></s:Fault>";
}

const std::string kCode = "<s:Code><s:Value>s:Receiver</s:Value><s:Subcode><s:Value>w:Busy</s:Value></s:Subcode></s:Code>";

std::string http(const std::string& body, const std::string& head = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\n")
{
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Outcome {
    _KLECM_RESULT result;
    bool fault;
    std::string data;
    std::string request;
};

template <class EndPoint>
Outcome getData(ScriptedConnection& connection, std::list<CKLString> names = {CKLString("NWDataInfo")})
{
    EndPoint endPoint;
    endPoint.SetConnection(&connection);
    CKLMemoryStream out;
    bool fault = false;
    _KLECM_RESULT result = endPoint.GetOperation()->GetData(endPoint, names, out, fault);
    std::string data(static_cast<size_t>(out.GetDataLength()), '\0');
    if (!data.empty()) {
        out.Open(KL_OPEN_MODE_READ);
        out.Read(reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
        out.Close();
    }
    return {result, fault, data, connection.requests.empty() ? "" : connection.requests.back()};
}

Outcome httpGet(const std::string& reply)
{
    ScriptedConnection connection({reply});
    connection.name = "IJCPv1:TCP";
    return getData<CQOSVHTTPEndPoint>(connection);
}

} // namespace

TEST(QOSVHTTPBinding, ReadsTheResponseHeadAsTheDevicesWriteIt)
{
    std::string body = envelope(header(), getResponse());
    std::string chunkedBody = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size() - 5);
    chunkedBody += size + body.substr(0, body.size() - 5) + "\r\n5\r\n" + body.substr(body.size() - 5) + "\r\n0\r\n";
    struct Case {
        const char* what;
        std::string reply;
        _KLECM_RESULT result;
    } cases[] = {
        {"status 200", http(body), KLECM_RESULT_SUCCESS},
        {"status 500 is analysed too", http(body, "HTTP/1.1 500 Internal Server Error\r\n"), KLECM_RESULT_SUCCESS},
        {"no reason phrase", "HTTP/1.1 200\r\nContent-Length: 5\r\n\r\nhello", KLECM_RESULT_COMMUNICATION_ERROR},
        {"not HTTP", http(body, "HTXP/1.1 200 OK\r\n"), KLECM_RESULT_COMMUNICATION_ERROR},
        {"charset parameter", http(body, "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"),
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"type in capitals", http(body, "HTTP/1.1 200 OK\r\nContent-Type: APPLICATION/SOAP+XML\r\n"),
         KLECM_RESULT_SUCCESS},
        {"no type", http(body, "HTTP/1.1 200 OK\r\n"), KLECM_RESULT_SUCCESS},
        {"length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", KLECM_RESULT_COMMUNICATION_ERROR},
        {"length not decimal", "HTTP/1.1 200 OK\r\nContent-Length: 0x10\r\n\r\n", KLECM_RESULT_COMMUNICATION_ERROR},
        {"length past the bound", "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n",
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"tab in a header line", http(body, "HTTP/1.1 200 OK\r\nX-A:\tb\r\n"), KLECM_RESULT_COMMUNICATION_ERROR},
        {"header line without colon", http(body, "HTTP/1.1 200 OK\r\nbroken\r\n"), KLECM_RESULT_COMMUNICATION_ERROR},
        {"line without end", "HTTP/1.1 200 OK\r\n" + std::string(3000, 'a'), KLECM_RESULT_COMMUNICATION_ERROR},
        {"chunked, no trailer read", chunkedBody, KLECM_RESULT_SUCCESS},
        {"chunk extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n0\r\n",
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"chunk data not ended by an empty line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n",
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"chunks past the bound", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n",
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"other coding", http(body, "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n"),
         KLECM_RESULT_COMMUNICATION_ERROR},
        {"no length, read until the connection fails", "HTTP/1.1 200 OK\r\n\r\n" + body, KLECM_RESULT_INTERNAL_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = httpGet(c.reply);
        EXPECT_EQ(outcome.result, c.result);
        if (c.result == KLECM_RESULT_SUCCESS) {
            EXPECT_NE(outcome.data.find("00:11:22:33:44:55"), std::string::npos);
        }
    }
}

TEST(QOSVHTTPBinding, WritesOnePostWithTheAddressingHeader)
{
    ScriptedConnection connection({http(envelope(header(), getResponse()))});
    connection.name = "IJCPv1:TCP";
    Outcome outcome = getData<CQOSVHTTPEndPoint>(connection, {CKLString("A&B"), CKLString("C")});
    ASSERT_EQ(outcome.result, KLECM_RESULT_SUCCESS);
    auto split = outcome.request.find("\r\n\r\n");
    std::string head = outcome.request.substr(0, split + 4);
    std::string body = outcome.request.substr(split + 4);
    EXPECT_EQ(head, "POST /Norvo_WS_Config HTTP/1.1\r\nHost: 192.168.0.10:80\r\nContent-Type: application/soap+xml\r\n"
                    "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    EXPECT_EQ(body.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + kSoap +
                             "\" xmlns:wsa=\"" + wsa() + "\" xmlns:wec=\"" + config() + "\"",
                         0),
              0u);
    EXPECT_NE(body.find("<wsa:To>http://192.168.0.10:80/Norvo_WS_Config</wsa:To><wsa:Action>" + config() +
                        "/GetData</wsa:Action><wsa:MessageID>urn:uuid:"),
              std::string::npos);
    EXPECT_NE(body.find("<wec:RequestedDataSet><wec:Name>ijcp:A&amp;B</wec:Name><wec:Name>ijcp:C</wec:Name>"
                        "</wec:RequestedDataSet>"),
              std::string::npos);
    Outcome again = getData<CQOSVHTTPEndPoint>(connection);
    auto id = [](const std::string& request) { return request.substr(request.find("urn:uuid:"), 45); };
    EXPECT_NE(id(outcome.request), id(again.request));
}

TEST(QOSVUSBBinding, ReadsTheStatusHeaderBeforeTheEnvelope)
{
    std::string body = envelope("", getResponse());
    struct Case {
        const char* what;
        std::string reply;
        _KLECM_RESULT result;
        bool fault;
    } cases[] = {
        {"status 000", "WSDRes:000\x1b\r\n" + body, KLECM_RESULT_SUCCESS, false},
        // The status alone marks no fault; the analysis of the envelope decides.
        {"another status", "WSDRes:001\x1b\r\n" + body, KLECM_RESULT_SUCCESS, false},
        {"no status word", "WSDAns:000\x1b\r\n" + body, KLECM_RESULT_INTERNAL_ERROR, false},
        {"header cut by the end of the message", "WSDRes:00", KLECM_RESULT_INTERNAL_ERROR, false},
        {"header without end", std::string(2100, 'W'), KLECM_RESULT_INTERNAL_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedConnection connection({c.reply}, true);
        connection.block = 7;
        Outcome outcome = getData<CQOSVUSBEndPoint>(connection);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.fault, c.fault);
        if (c.result == KLECM_RESULT_SUCCESS) {
            EXPECT_EQ(outcome.request.substr(0, 25), "WSDConfigReq:Operation\x1b\r\n");
            EXPECT_EQ(outcome.request.find("wsa"), std::string::npos);
            EXPECT_EQ(outcome.request.find("Header"), std::string::npos);
        }
    }
}

TEST(QOSVUSBBinding, ADeviceThatNeverEndsItsReplyIsGivenUp)
{
    for (std::string reply : {std::string("WSDRes:0"), std::string("WSDRes:000\x1b\r\n<?xml")}) {
        SCOPED_TRACE(reply);
        ScriptedConnection connection({reply});
        connection.endResult = KLECM_RESULT_SUCCESS;
        EXPECT_EQ(getData<CQOSVUSBEndPoint>(connection).result, KLECM_RESULT_COMMUNICATION_ERROR);
    }
}

TEST(QOSVOperation, AnalysesEnvelopeAddressingBodyAndFault)
{
    std::string data = getResponse();
    struct Case {
        const char* what;
        std::string reply;
        _KLECM_RESULT result;
        bool fault;
    } cases[] = {
        {"answer", envelope(header(), data), KLECM_RESULT_SUCCESS, false},
        {"no header over HTTP", envelope("", data), KLECM_RESULT_XML_ERROR, false},
        {"no RelatesTo", envelope(header(""), data), KLECM_RESULT_XML_ERROR, false},
        {"RelatesTo twice", envelope(header("<a:RelatesTo>" + ScriptedConnection::kMessageID + "</a:RelatesTo><a:RelatesTo>" + ScriptedConnection::kMessageID + "</a:RelatesTo>"), data),
         KLECM_RESULT_XML_ERROR, false},
        {"RelatesTo of another request", envelope(header("<a:RelatesTo>urn:uuid:0</a:RelatesTo>"), data),
         KLECM_RESULT_XML_ERROR, false},
        {"fault action", envelope(header("<a:RelatesTo>" + ScriptedConnection::kMessageID + "</a:RelatesTo>", wsa() + "/fault"), data),
         KLECM_RESULT_SUCCESS, false},
        {"SetData action", envelope(header("<a:RelatesTo>" + ScriptedConnection::kMessageID + "</a:RelatesTo>", "/SetDataResponse"), data),
         KLECM_RESULT_XML_ERROR, false},
        {"header after body", "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"" + kSoap +
                                  "\"><s:Body/><s:Header/></s:Envelope>",
         KLECM_RESULT_XML_ERROR, false},
        {"fault and answer", envelope(header(), fault(kCode) + data), KLECM_RESULT_SUCCESS, true},
        {"neither", envelope(header(), "<w:SetDataResponse/>"), KLECM_RESULT_XML_ERROR, false},
        {"code without subcode", envelope(header(), fault("<s:Code><s:Value>s:Receiver</s:Value></s:Code>")),
         KLECM_RESULT_XML_ERROR, false},
        {"value after subcode",
         envelope(header(), fault("<s:Code><s:Subcode><s:Value>b</s:Value></s:Subcode><s:Value>a</s:Value></s:Code>")),
         KLECM_RESULT_XML_ERROR, false},
        {"reason before code",
         envelope(header(), "<s:Fault><s:Reason><s:Text>x</s:Text></s:Reason>" + kCode + "</s:Fault>"),
         KLECM_RESULT_XML_ERROR, false},
        {"list refused deep in a group",
         envelope(header(), getResponse("<Group id=\"a\"><Group id=\"b\"><List id=\"c\" return=\"0\"/></Group></Group>")),
         KLECM_RESULT_ERROR_RESULT, false},
        {"not an envelope", "<?xml version=\"1.0\" encoding=\"utf-8\"?><Envelope/>", KLECM_RESULT_XML_ERROR, false},
        {"latin-1 declaration", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><s:Envelope xmlns:s=\"" + kSoap + "\"/>",
         KLECM_RESULT_XML_ERROR, false},
        {"document type", "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE x [<!ENTITY e \"boom\">]>" +
                              envelope(header(), data).substr(38),
         KLECM_RESULT_XML_ERROR, false},
        {"not well formed", envelope(header(), "<w:GetDataResponse>"), KLECM_RESULT_XML_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome = httpGet(http(c.reply));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.fault, c.fault);
        if (c.result == KLECM_RESULT_ERROR_RESULT) {
            EXPECT_NE(outcome.data.find("return=\"0\""), std::string::npos) << "the data is kept all the same";
        }
    }
}

TEST(QOSVOperation, KeepsTheFaultCodesOfTheLastResponse)
{
    ScriptedConnection connection({http(envelope(header(), fault(kCode))), http(envelope(header(), getResponse()))});
    connection.name = "IJCPv1:TCP";
    CQOSVHTTPEndPoint endPoint;
    endPoint.SetConnection(&connection);
    CKLMemoryStream data;
    bool flag = false;
    IQOSVOperationIF* operation = endPoint.GetOperation();
    ASSERT_EQ(operation->SetData(endPoint, data, flag), KLECM_RESULT_XML_ERROR) << "a GetData answer to SetData";
    connection.requests.clear();
    ScriptedConnection faulty({http(envelope(header("<a:RelatesTo>" + ScriptedConnection::kMessageID + "</a:RelatesTo>", wsa() + "/fault"), fault(kCode)))});
    faulty.name = "IJCPv1:TCP";
    endPoint.SetConnection(&faulty);
    EXPECT_EQ(operation->SetData(endPoint, data, flag), KLECM_RESULT_SUCCESS);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text(operation->GetLastSOAPFaultCode()), "s:Receiver");
    EXPECT_EQ(text(operation->GetLastSOAPFaultSubCode()), "w:Busy");
    std::list<CKLString> none;
    EXPECT_EQ(operation->GetData(endPoint, none, data, flag), KLECM_RESULT_INVALID_PARAMETER);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(operation->IsSOAPFault());
}

TEST(QOSVManager, MakesEndPointsOnlyForKnownNamesAndRegisteredConverters)
{
    CQOSVManager manager;
    TestConverter converter;
    ScriptedConnection connection({});
    EXPECT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_NOT_INITIALIZED);
    ASSERT_EQ(manager.Initialize(nullptr), KLECM_RESULT_SUCCESS);
    EXPECT_EQ(manager.SetXMLConverter(nullptr, &converter), KLECM_RESULT_INVALID_PARAMETER);
    ASSERT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_SUCCESS);
    struct Case {
        const char* name;
        const char* converterName;
        bool made;
    } cases[] = {
        {"IJCPv1:USB", "", true},          {"IJCPv1:USB", nullptr, true}, {"ijcpv1:usb", "IJCPv1:USB", false},
        {"IJCPv1:HTTP:TCP", "", false},    {"IJCPv1:HTTP:TCP", "IJCPv1:USB", true},
        {"IJCPv1:Other", "IJCPv1:USB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IQOSVEndPointIF* endPoint = manager.CreateEndPoint(c.name, &connection, c.converterName);
        EXPECT_EQ(endPoint != nullptr, c.made);
        if (endPoint) {
            EXPECT_EQ(text(endPoint->GetEndPointName()), c.name);
            EXPECT_EQ(endPoint->GetXMLConverter(), &converter);
            EXPECT_EQ(endPoint->GetConnection(), &connection);
            endPoint->Destroy();
        }
    }
    EXPECT_EQ(manager.CreateEndPoint("IJCPv1:USB", nullptr, ""), nullptr);
    ASSERT_EQ(manager.Initialize(nullptr), KLECM_RESULT_SUCCESS);
    EXPECT_EQ(manager.CreateEndPoint("IJCPv1:USB", &connection, ""), nullptr) << "registrations are forgotten";
}

namespace {

// Moves the virtual clock on in `step`s until `done` is ready: the connection's waits poll the
// clock without registering on it.
template <typename T> T driveUntilReady(platform::ScopedVirtualClock& time, std::future<T>& done,
                                        std::chrono::milliseconds step)
{
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        time->advance(step);
    return done.get();
}

} // namespace

TEST(QOSVTCPConnection, AConnectNobodyAnswersEndsAtItsTimeOutOrAtAnAbort)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto network = testnet::TestNetwork::make();
    ASSERT_TRUE(network) << network.error().describe();
    // 10.77.0.9 is on the test network but no one holds it: the connect waits for an answer that
    // never comes.
    for (bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "aborted" : "timed out");
        _KLECM_RESULT result = KLECM_RESULT_SUCCESS;
        std::chrono::milliseconds waited{};
        {
            platform::ScopedVirtualClock time;
            CQOSVTCPConnection connection(CKLSocketAddress(KL_PROTOCOL_TCP, "10.77.0.9", 80));
            connection.SetTimeouts(abort ? 600000 : 5000, 600000);
            auto start = time->now();
            auto opened = std::async(std::launch::async, [&] { return connection.Open(); });
            if (abort) {
                connection.Abort();
                result = opened.get();
            } else {
                result = driveUntilReady(time, opened, std::chrono::milliseconds(500));
            }
            waited = std::chrono::duration_cast<std::chrono::milliseconds>(time->now() - start);
        }
        EXPECT_EQ(result, abort ? KLECM_RESULT_STOPPED : KLECM_RESULT_TIMEOUT);
        if (!abort) {
            EXPECT_GE(waited.count(), 5000);
        }
    }
}

TEST(QOSVTCPConnection, AnExchangeEndsAtItsDeadlineWhateverTheDeviceTrickles)
{
    platform::ScopedVirtualClock time;
    CKLSocket listener;
    listener.Open(KL_PROTOCOL_TCP);
    CKLSocketAddress local(KL_PROTOCOL_TCP, "127.0.0.1", 0);
    listener.Bind(&local);
    listener.Listen(1);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener.GetDescriptor(), reinterpret_cast<sockaddr*>(&bound), &length);

    CQOSVTCPConnection connection(CKLSocketAddress(KL_PROTOCOL_TCP, "127.0.0.1", ntohs(bound.sin_port)));
    connection.SetTimeouts(5000, 20000);
    ASSERT_EQ(connection.Open(), KLECM_RESULT_SUCCESS);
    CKLSocket device = listener.Accept();
    unsigned char buffer[16];
    int read = 0;
    bool end = false;
    // A byte now and then keeps each read short of its own 30 s, but not the exchange past 20 s.
    for (int second = 0; second < 19; ++second) {
        device.Send(reinterpret_cast<const unsigned char*>("x"), 1);
        ASSERT_EQ(connection.Read(buffer, sizeof buffer, read, end), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(read, 1);
        time->advance(std::chrono::seconds(1));
    }
    auto last = std::async(std::launch::async, [&] { return connection.Read(buffer, sizeof buffer, read, end); });
    EXPECT_EQ(driveUntilReady(time, last, std::chrono::milliseconds(250)), KLECM_RESULT_INTERNAL_ERROR);
    // Past the deadline nothing more is waited for, even with data there.
    device.Send(reinterpret_cast<const unsigned char*>("y"), 1);
    EXPECT_EQ(connection.Read(buffer, sizeof buffer, read, end), KLECM_RESULT_INTERNAL_ERROR);
    // A new exchange has a deadline of its own.
    device.Close();
    ASSERT_EQ(connection.Open(), KLECM_RESULT_SUCCESS);
    CKLSocket second = listener.Accept();
    auto aborted = std::async(std::launch::async, [&] { return connection.Read(buffer, sizeof buffer, read, end); });
    connection.Abort();
    EXPECT_EQ(aborted.get(), KLECM_RESULT_STOPPED);
    second.Close();
    listener.Close();
}
