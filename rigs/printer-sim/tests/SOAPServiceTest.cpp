// The simulated printer's configuration service: answers from the fixture, its faults, and the
// HTTP framing of the answers.
#include "SOAPModule.h"
#include "SOAPService.h"

#include <platform/core/Json.h>

#include <gtest/gtest.h>

namespace {

// The URI binds the wec prefix in getRequest() and also begins the action that an answer is
// searched for. kSetRequest spells it out again, as a string literal can't take in a variable, so
// a change here has to be made there too.
const char kConfig[] = "http://schemas.norvo.example/ws/2008/07/config";

// `names` goes into the envelope as raw XML, so callers pass whole wec:Name elements; an empty
// string gives an empty RequestedDataSet. Only with `addressing` is there a header, and its
// MessageID is fixed so that a test can look for the same text in the answer.
std::string getRequest(const std::string& names, bool addressing)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                      "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                      "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" xmlns:wec=\"" +
                      std::string(kConfig) + "\">";
    if (addressing)
        out += "<soap:Header><wsa:MessageID>urn:uuid:1234</wsa:MessageID></soap:Header>";
    return out + "<soap:Body><wec:GetDataRequest><wec:RequestedDataSet>" + names +
           "</wec:RequestedDataSet></wec:GetDataRequest></soap:Body></soap:Envelope>";
}

const char kSetRequest[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                           "xmlns:wec=\"http://schemas.norvo.example/ws/2008/07/config\"><soap:Body>"
                           "<wec:SetDataRequest><Data/></wec:SetDataRequest></soap:Body></soap:Envelope>";

// EXPECT and not ASSERT, as gtest's fatal checks return without a value and so fit only functions
// that return void.
printersim::SOAPService serviceOf(const char* json)
{
    auto value = platform::Json::parse(json);
    EXPECT_TRUE(value);
    auto service = printersim::SOAPService::fromFixture(value.value());
    EXPECT_TRUE(service);
    return std::move(service.value());
}

} // namespace

TEST(SOAPService, AnswersDataSetsInTurnAndEchoesTheMessageID)
{
    // A has a list of two answers and B a single string. A is asked for three times and must give
    // 1, 2 and 2 again, so the calls below depend on their order.
    auto service = serviceOf(R"({"soap": {"dataSets": {"A": ["<d id=\"x\">1</d>", "<d id=\"x\">2</d>"],
                                                        "B": "<d id=\"y\">b</d>"}}})");
    std::string names = "<wec:Name>ijcp:A</wec:Name><wec:Name>ijcp:B</wec:Name>";
    auto first = service.answer(getRequest(names, true));
    EXPECT_FALSE(first.fault);
    EXPECT_NE(first.envelope.find("<wsa:RelatesTo>urn:uuid:1234</wsa:RelatesTo>"), std::string::npos);
    // The two pieces are searched for as one string, which checks that they come in the order of
    // the request with nothing between them.
    EXPECT_NE(first.envelope.find("<d id=\"x\">1</d><d id=\"y\">b</d>"), std::string::npos);
    EXPECT_NE(first.envelope.find(std::string(kConfig) + "/GetDataResponse"), std::string::npos);
    auto second = service.answer(getRequest(names, false));
    EXPECT_NE(second.envelope.find("<d id=\"x\">2</d>"), std::string::npos);
    // Without a MessageID there is nothing to relate to, and the whole header must be absent, not
    // just its RelatesTo.
    EXPECT_EQ(second.envelope.find("soap:Header"), std::string::npos);
    auto third = service.answer(getRequest("<wec:Name>ijcp:A</wec:Name>", false));
    EXPECT_NE(third.envelope.find("<d id=\"x\">2</d>"), std::string::npos) << "the last answer stays";
    auto unknown = service.answer(getRequest("<wec:Name>ijcp:C</wec:Name>", false));
    EXPECT_TRUE(unknown.fault);
    EXPECT_NE(unknown.envelope.find("soap:Sender"), std::string::npos);
    // The first entry belongs to the first request. It holds the names without their "ijcp:"
    // prefix, joined by a comma.
    EXPECT_EQ(service.log().front(), "GetData:A,B");
}

TEST(SOAPService, FaultsOfTheFixture)
{
    // With receiverFaults at 1 the first request gets the fault and the second, though identical,
    // the setData answer.
    auto service = serviceOf(R"({"soap": {"receiverFaults": 1, "faultWithoutSubcode": true, "noRelatesTo": true,
                                          "setData": "<d id=\"done\">true</d>"}})");
    auto fault = service.answer(kSetRequest);
    EXPECT_TRUE(fault.fault);
    EXPECT_NE(fault.envelope.find("<soap:Value>soap:Receiver</soap:Value>"), std::string::npos);
    EXPECT_EQ(fault.envelope.find("Subcode"), std::string::npos);
    auto reply = service.answer(kSetRequest);
    EXPECT_FALSE(reply.fault);
    EXPECT_NE(reply.envelope.find("<d id=\"done\">true</d>"), std::string::npos);
    // This request does carry a MessageID, so the missing RelatesTo can only come from
    // noRelatesTo.
    auto addressed = service.answer(getRequest("", true));
    EXPECT_EQ(addressed.envelope.find("RelatesTo"), std::string::npos);
}

TEST(SOAPModule, FramesAnswersWithALengthOrInChunks)
{
    std::string body = getRequest("<wec:Name>ijcp:A</wec:Name>", false);
    std::string request = "POST /Norvo_WS_Config HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body;
    struct Case {
        const char* fixture;
        const char* expected;
    } cases[] = {
        {R"({"soap": {"dataSets": {"A": "<d id=\"x\">1</d>"}}})", "Content-Length: "},
        {R"({"soap": {"chunked": true, "dataSets": {"A": "<d id=\"x\">1</d>"}}})", "Transfer-Encoding: chunked\r\n"},
        {R"({"soap": {"charsetContentType": true, "dataSets": {"A": "x"}}})", "application/soap+xml; charset=utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto service = serviceOf(c.fixture);
        bool bad = false;
        // Five bytes short, the head is complete but the body is smaller than its Content-Length.
        // An empty answer with `bad` still false means that more bytes are awaited, which differs
        // from the rejected request at the end of this test.
        EXPECT_EQ(printersim::SOAPModule::respond(service, request.substr(0, request.size() - 5), bad), "");
        EXPECT_FALSE(bad);
        std::string answer = printersim::SOAPModule::respond(service, request, bad);
        // rfind() from position 0 can match only at the very start, so this checks how the answer
        // begins. A plain find() would also accept a status line further in.
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
        EXPECT_NE(answer.find(c.expected), std::string::npos);
    }
    // Even an empty "soap" entry makes a service. The GET request has to set `bad`, and its
    // returned text is not looked at.
    auto service = serviceOf(R"({"soap": {}})");
    bool bad = false;
    printersim::SOAPModule::respond(service, "GET / HTTP/1.1\r\n\r\n", bad);
    EXPECT_TRUE(bad);
}
