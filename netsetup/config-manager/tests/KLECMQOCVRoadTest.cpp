// Device commands over the configuration service with a scripted USB connection: the routing of
// the commands, the data sets asked for, the password check, the receiver-fault retry and the
// polling budgets. Pauses are recorded and move the virtual clock instead of waiting.
#include "ECMTestSupport.h"
#include "ScriptedConnection.h"
#include "TestConverter.h"

#include <netsetup/config-manager/CQOSVOperation.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>

#include <platform/core/Clock.h>

#include <functional>

namespace {

// Runs device commands on the calling thread against scripted replies, so that results, requests
// and pauses can be compared exactly. A Road ties together a virtual clock, a started manager, a
// scripted USB connection and a record whose pauses, lock and protocol functions the tests can
// steer. The small builders wrap a payload into the reply the connection gives, and the requests
// it kept are boiled down to short texts for comparison. Pauses move the clock on, and this is
// what uses up the polling budgets. The record needs its owner and its connection before a command
// is run.
std::string text(const CKLString& value) { return static_cast<const char*>(value); }

// The record under test with its outside effects replaced: a pause takes no real time, the lock
// can be refused, and protocol functions can be answered from a list. The command logic itself is
// the inherited one.
class RoadRecord : public CKLECMNIFInfo {
public:
    explicit RoadRecord(platform::VirtualClock& clock) : m_clock(clock) {}
    _KLECM_RESULT runNow(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type, const KLECMOptionMap& options = {})
    {
        // Calls the command directly instead of through the asynchronous start, so its result is
        // the return value and no client is involved.
        return startCommand(command, type, nullptr, &options);
    }
    int sleepAllowStopCommand(int milliseconds) override
    {
        // The length is noted before the clock moves. The number of entries also serves as the
        // number of the polling pass.
        pauses.push_back(milliseconds);
        m_clock.advance(std::chrono::milliseconds(milliseconds));
        // 0 tells the command it was stopped and 1 that the pause ran its time. Even a stopped
        // pause is recorded and moves the clock.
        return stopInPause ? 0 : 1;
    }
    // Another thread holding the record stands in for a lock that cannot be had.
    bool Lock() override { return refuseLock && refuseLock() ? false : CKLECMNIFInfo::Lock(); }
    // Runs of the configuration-protocol road, recorded with the polling pass they come in and
    // answered from `functionResults` (0 once those are used up) when `scriptFunctions` is set.
    using CKLECMNIFInfo::executeFunction;
    _KLECM_RESULT executeFunction(const char* function, const char* list, _KLECM_TIMEOUT_TYPE type,
                                  _KLECM_SUFFIX_TYPE suffix) override
    {
        if (!scriptFunctions)
            return CKLECMNIFInfo::executeFunction(function, list, type, suffix);
        // The lock properties are read at the moment of the call, so the line shows what the
        // function would have run with and not what was set before or after.
        functions.push_back("pass " + std::to_string(pauses.size()) + " " + function + " " + list + " type=" +
                            std::to_string(type) + " suffix=" + std::to_string(suffix) + " lock=" +
                            text(GetPropertyString("KLPC.LockMode")) + "/" + text(GetPropertyString("KLPC.LockTimeout")));
        if (functionResults.empty())
            return KLECM_RESULT_SUCCESS;
        // Results are used up from the front, one for each call; later calls succeed.
        _KLECM_RESULT next = functionResults.front();
        functionResults.erase(functionResults.begin());
        return next;
    }
    bool IsEnableAdminPasswordForQOCV() override { return adminPassword; }
    // The property is filled from the device's answer, so a scripted reply with "Auth" set to "ok"
    // decides the password check, whereas whether a password exists is set by hand.
    bool IsAdminPasswordAuthenticationSuccessForQOCV() override { return GetPropertyString("Auth") == "ok"; }

    std::vector<int> pauses;
    bool scriptFunctions = false;
    std::vector<_KLECM_RESULT> functionResults;
    std::vector<std::string> functions;
    bool stopInPause = false;
    bool adminPassword = false;
    // Left empty, it refuses nothing. Otherwise it is asked on each attempt to lock, so a test can
    // begin the refusal in the middle of a command.
    std::function<bool()> refuseLock;

private:
    // Held by reference, so the clock has to outlive the record; Road declares it first for that.
    platform::VirtualClock& m_clock;
};

// A started manager with the test converter under both binding names.
struct ServiceSession {
    ServiceSession()
    {
        KLECMOptionMap options = settings.options();
        EXPECT_EQ(manager.Initialize(&client, nullptr, nullptr, &options), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(manager.SetXMLConverter("IJCPv1:USB", &converter), KLECM_RESULT_SUCCESS);
        EXPECT_EQ(manager.SetXMLConverter("IJCPv1:HTTP:TCP", &converter), KLECM_RESULT_SUCCESS);
    }
    // The manager is stopped in the destructor's body, while client, converter and settings folder
    // all still exist.
    ~ServiceSession() { manager.Terminate(); }
    SettingsFolder settings;
    RecordingClient client;
    CKLECM manager;
    TestConverter converter;
};

// The reply starts with the USB header and its line break, then the XML. The namespaces are taken
// from the code under test, so the prefix "w" is bound to whatever that code looks for.
std::string usbEnvelope(const std::string& body)
{
    return "WSDRes:000\x1b\r\n<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" +
           text(CQOSVOperation::SOAPEnvelopeNamespace()) + "\" xmlns:w=\"" + text(CQOSVOperation::ConfigNamespace()) +
           "\"><soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// The inner elements carry no prefix and take over the default namespace of Data. With
// "GetDataResponse" and an empty inner text the result is a "w:GetDataResponse" element around an
// empty Data element.
std::string answer(const char* operation, const std::string& inner)
{
    return "<w:" + std::string(operation) + "><Data xmlns=\"" +
           text(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) + "\">" + inner + "</Data></w:" + operation + ">";
}

std::string got(const std::string& inner) { return usbEnvelope(answer("GetDataResponse", inner)); }
std::string set(const std::string& inner) { return usbEnvelope(answer("SetDataResponse", inner)); }

// The extra text follows the fault inside the same body, which allows a reply that is a fault and
// carries data at once.
std::string faultOf(const char* code, const std::string& extra = "")
{
    return usbEnvelope("<soap:Fault><soap:Code><soap:Value>" + std::string(code) +
                       "</soap:Value><soap:Subcode><soap:Value>w:Busy</soap:Value></soap:Subcode></soap:Code>"
                       "<soap:Reason><soap:Text>busy</soap:Text></soap:Reason></soap:Fault>" +
                       extra);
}

// The body of each request after the USB header: "GetData:<names>" or "SetData:<payload>".
std::vector<std::string> exchanges(const ScriptedConnection& connection)
{
    std::vector<std::string> out;
    for (const std::string& request : connection.requests) {
        auto set = request.find("<wec:SetDataRequest>");
        if (set != std::string::npos) {
            auto end = request.find("</wec:SetDataRequest>");
            // The 20 is the length of the opening tag "<wec:SetDataRequest>", so the piece cut out
            // is exactly what lies between the tags.
            out.push_back("SetData:" + request.substr(set + 20, end - set - 20));
            continue;
        }
        std::string names;
        // Here the 10 is the length of "<wec:Name>". Each name runs up to the next "<", and the
        // search goes on one character further to find the following tag.
        for (auto at = request.find("<wec:Name>"); at != std::string::npos; at = request.find("<wec:Name>", at + 1))
            names += (names.empty() ? "" : ",") + request.substr(at + 10, request.find('<', at + 10) - at - 10);
        out.push_back("GetData:" + names);
    }
    return out;
}

// The order of the members matters: the record comes last and is destroyed first, before the
// connection it points to, the manager that owns it and the clock it refers to.
struct Road {
    // The clock is declared before the record, so it is already made when the record's initializer
    // takes it.
    Road(std::vector<std::string> replies) : connection(new ScriptedConnection(std::move(replies), true)), record(clock.clock())
    {
        record.SetOwnerKLECMInstance(&session.manager);
        record.SetApi(session.manager.GetKLECMApi());
        record.SetUSBConnection(connection.get());
    }
    platform::ScopedVirtualClock clock;
    ServiceSession session;
    std::unique_ptr<ScriptedConnection> connection;
    RoadRecord record;
};

} // namespace

TEST(KLECMQOCVRoad, CommandsAskForTheirDataSets)
{
    // An empty list of exchanges means nothing may be sent: the unsupported commands are refused
    // up front, and the unicast check succeeds without asking the device. The list read needs two
    // exchanges, although one scripted reply is given.
    struct Case {
        _KLECM_COMMAND command;
        _KLECM_RESULT result;
        std::vector<std::string> exchanges;
    } cases[] = {
        {KLECM_COMMAND_GET_DETAIL, KLECM_RESULT_SUCCESS, {"GetData:ijcp:NWDataInfo,ijcp:WLANDataInfo,ijcp:STORAGEDataInfo"}},
        {KLECM_COMMAND_GET_LIST_INFO, KLECM_RESULT_SUCCESS, {"GetData:ijcp:NWDataInfo", "GetData:ijcp:AUTHENTICATIONDataInfo"}},
        {KLECM_COMMAND_CHECK_UNICAST, KLECM_RESULT_SUCCESS, {}},
        {KLECM_COMMAND_GET_SUPPORT_INFORMATION, KLECM_RESULT_NOT_SUPPORTED, {}},
        {KLECM_COMMAND_FACT_RESET, KLECM_RESULT_NOT_SUPPORTED, {}},
        {KLECM_COMMAND_REFRESH_SSID_LIST, KLECM_RESULT_NOT_SUPPORTED, {}},
        {KLECM_COMMAND_GET_POWER_MGMT_STATE, KLECM_RESULT_NOT_SUPPORTED, {}},
        {KLECM_COMMAND_SET_DETAIL, KLECM_RESULT_SUCCESS, {"SetData:<Data xmlns=\"" +
                                                             text(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) +
                                                             "\"><d id=\"Request\">9</d></Data>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Reads and writes expect differently named response elements, so the reply is built to
        // suit the command.
        Road road({c.command == KLECM_COMMAND_SET_DETAIL ? set("<d id=\"Saved\">yes</d>")
                                                         : got("<d id=\"Model\">NV-Sim 500</d>")});
        EXPECT_EQ(road.record.runNow(c.command, KLECM_CONNECT_USB_QOSV), c.result);
        EXPECT_EQ(exchanges(*road.connection), c.exchanges);
        if (c.command == KLECM_COMMAND_GET_DETAIL) {
            EXPECT_EQ(text(road.record.GetPropertyString("Model")), "NV-Sim 500");
        }
        if (c.command == KLECM_COMMAND_CHECK_UNICAST) {
            // Reachability is kept twice, as a flag for the connect type and as a property in the
            // tree, and both must agree.
            EXPECT_TRUE(road.record.IsUnicast(KLECM_CONNECT_USB_QOSV));
            EXPECT_EQ(text(road.record.GetPropertyString("USB.UnicastFlag")), "true");
        }
    }
}

TEST(KLECMQOCVRoad, AnAnswerThatCannotBeMergedForWantOfTheLockIsNoSuccess)
{
    for (_KLECM_COMMAND command : {KLECM_COMMAND_GET_DETAIL, KLECM_COMMAND_SET_DETAIL}) {
        SCOPED_TRACE(command);
        Road road({command == KLECM_COMMAND_SET_DETAIL ? set("<d id=\"Model\">NV-Sim 500</d>")
                                                       : got("<d id=\"Model\">NV-Sim 500</d>")});
        // Refused once the request is out: the answer has come and is to be merged.
        road.record.refuseLock = [&] { return !road.connection->requests.empty(); };
        // The device has answered by now, yet data that was not stored must not be reported as
        // success. For the write this means an error although the request went out.
        EXPECT_EQ(road.record.runNow(command, KLECM_CONNECT_USB_QOSV), KLECM_RESULT_UNEXPECTED_ERROR);
        // A single request shows that the refused lock does not make the command ask again.
        EXPECT_EQ(road.connection->requests.size(), 1u);
        // The refusal is lifted before the check, so an empty Model cannot come from the lock
        // being refused to this read.
        road.record.refuseLock = nullptr;
        EXPECT_EQ(text(road.record.GetPropertyString("Model")), "");
    }
}

TEST(KLECMQOCVRoad, ARecordWithoutConnectionOrOwnerIsRefused)
{
    // A usable reply is ready, so the refusals below cannot come from the device's side.
    Road road({got("")});
    road.record.SetUSBConnection(nullptr);
    EXPECT_EQ(road.record.runNow(KLECM_COMMAND_GET_DETAIL, KLECM_CONNECT_USB_QOSV), KLECM_RESULT_INTERNAL_ERROR);
    // The connection is put back before the owner is taken away, so each refusal has a single
    // cause.
    road.record.SetUSBConnection(road.connection.get());
    road.record.SetOwnerKLECMInstance(nullptr);
    EXPECT_EQ(road.record.runNow(KLECM_COMMAND_GET_DETAIL, KLECM_CONNECT_USB_QOSV), KLECM_RESULT_INTERNAL_ERROR);
    EXPECT_TRUE(road.connection->requests.empty());
}

TEST(KLECMQOCVRoad, PasswordCheckAfterTheListRead)
{
    // The replies go in order: the list read, then the authentication read, then the write that
    // tries the password. Just the cases with an admin password get as far as the third, whose
    // "Auth" value decides the result.
    struct Case {
        const char* what;
        const char* password;
        bool admin;
        std::vector<std::string> replies;
        _KLECM_RESULT result;
    } cases[] = {
        {"no password, none on the device", "", false, {got("")}, KLECM_RESULT_SUCCESS},
        {"a password, none on the device", "secret", false, {got("")}, KLECM_RESULT_AUTHENTICATION_ERROR},
        {"device refuses the read", "", false,
         {got(""), got("<Group id=\"a\" return=\"false\"/>")}, KLECM_RESULT_SUCCESS},
        {"admin password accepted", "secret", true, {got(""), got(""), set("<d id=\"Auth\">ok</d>")},
         KLECM_RESULT_SUCCESS},
        {"admin password refused", "secret", true, {got(""), got(""), set("<d id=\"Auth\">no</d>")},
         KLECM_RESULT_AUTHENTICATION_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road road(c.replies);
        // A password given for a device that has none is an error, not something to ignore; the
        // second row shows this with the flag false.
        road.record.adminPassword = c.admin;
        road.record.SetPassword(c.password);
        EXPECT_EQ(road.record.runNow(KLECM_COMMAND_GET_LIST_INFO, KLECM_CONNECT_USB_QOSV), c.result);
    }
}

TEST(KLECMQOCVRoad, ReceiverFaultsAreRetriedWithTheRequestAsBuilt)
{
    // A fault reply that also returns data must not become the next request.
    std::string busy = faultOf("soap:Receiver", answer("SetDataResponse", "<d id=\"Reply\">device data</d>"));
    // The request count includes the first try: with 2 retries and faults throughout it is 3, and
    // the scripted success in fourth place is never reached. The fault code is compared as text
    // with its prefix, so "env:Receiver" ends the command like a sender fault.
    struct Case {
        const char* what;
        const char* retries;
        std::vector<std::string> replies;
        _KLECM_RESULT result;
        size_t requests;
    } cases[] = {
        {"faults outlast the retries", "2", {busy, busy, busy, set("")}, KLECM_RESULT_ERROR, 3},
        {"answered after one fault", "2", {busy, set("")}, KLECM_RESULT_SUCCESS, 2},
        {"no retries", "0", {busy, set("")}, KLECM_RESULT_ERROR, 1},
        {"other faults are never retried", "2", {faultOf("soap:Sender"), set("")}, KLECM_RESULT_ERROR, 1},
        {"the prefix counts", "2", {faultOf("env:Receiver"), set("")}, KLECM_RESULT_ERROR, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road road(c.replies);
        // Only the retry count is given; the interval comes from the built-in table, where it is
        // 5000 ms.
        KLECMOptionMap options = optionsOf({{"Option.QOCV.SetData.ReceiverFault.RetryCount", c.retries}});
        EXPECT_EQ(road.record.runNow(KLECM_COMMAND_SET_DETAIL, KLECM_CONNECT_USB_QOSV, options), c.result);
        auto sent = exchanges(*road.connection);
        // Has to hold before going on, because the loop below takes the first entry as its
        // pattern.
        ASSERT_EQ(sent.size(), c.requests);
        for (const std::string& request : sent)
            EXPECT_EQ(request, sent.front());
        // One pause lies between two tries and none follows the last: 3 requests give two pauses
        // of 5000 ms, and 1 request gives none.
        EXPECT_EQ(road.record.pauses, std::vector<int>(c.requests - 1, 5000));
    }
}

TEST(KLECMQOCVRoad, SSIDScanAndPollingBudgets)
{
    std::string started = set("<d id=\"QOCV.SSIDScanStarted\">true</d>");
    std::string running = got("<d id=\"QOCV.SSIDScanFinished\">false</d>");
    std::string finished = got("<d id=\"QOCV.SSIDScanFinished\">true</d><d id=\"QOCV.SSIDScanResult\">true</d>");
    // The number of pauses stands for the time used: 60 s at 2 s each gives 30, 300 s at 5 s gives
    // 60, and 100 s at 5 s gives 20 for the diagnosis. A fault during its polling does not end it
    // early; the budget does.
    struct Case {
        const char* what;
        _KLECM_COMMAND command;
        std::vector<std::string> replies;
        _KLECM_RESULT result;
        size_t pauses;
        // When set, the first pause reports a stop, so the command must end with that one pause
        // and not go on to its time-out.
        bool stop = false;
    } cases[] = {
        {"no scan support: the plain list", KLECM_COMMAND_GET_WIRELESS_LAN_INFO, {faultOf("soap:Sender"), got("")},
         KLECM_RESULT_SUCCESS, 0},
        {"scan finishes", KLECM_COMMAND_GET_WIRELESS_LAN_INFO, {got(""), started, running, finished, got("")},
         KLECM_RESULT_SUCCESS, 2},
        {"scan not started", KLECM_COMMAND_GET_WIRELESS_LAN_INFO, {got(""), set("")}, KLECM_RESULT_ERROR, 0},
        // 60 s budget, 2 s between reads.
        {"scan never finishes", KLECM_COMMAND_GET_WIRELESS_LAN_INFO, {got(""), started, running}, KLECM_RESULT_TIMEOUT,
         30},
        {"stopped in a pause", KLECM_COMMAND_GET_WIRELESS_LAN_INFO, {got(""), started, running}, KLECM_RESULT_STOPPED,
         1, true},
        // 300 s budget: a first wait and 5 s polls.
        {"web service never confirms", KLECM_COMMAND_SETUP_WEB_SERVICE, {set(""), got("")}, KLECM_RESULT_TIMEOUT, 60},
        {"web service confirms", KLECM_COMMAND_DELETE_WEB_SERVICE,
         {set(""), got(""), got("<d id=\"QOCV.DeleteWebServiceResult\">TRUE</d>")}, KLECM_RESULT_SUCCESS, 2},
        {"diagnosis errors until the budget ends", KLECM_COMMAND_GET_NETWORK_DIAGNOSIS,
         {set(""), faultOf("soap:Sender")}, KLECM_RESULT_TIMEOUT, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scan support is found out by the first reply: a fault leads to the plain list without a
        // pause, while a normal answer goes on to start the scan.
        Road road(c.replies);
        road.record.stopInPause = c.stop;
        // No UDP test: the configuration-protocol road is not what this test is about.
        KLECMOptionMap options = optionsOf({{"Option.GetNetworkDiagnosis.ExecUDPTest", "false"}});
        EXPECT_EQ(road.record.runNow(c.command, KLECM_CONNECT_USB_QOSV, options), c.result);
        EXPECT_EQ(road.record.pauses.size(), c.pauses);
    }
}

TEST(KLECMQOCVRoad, TheDiagnosisRunsItsUDPTestOnceItsIntervalHasPassedAndABroadcastTimeOutSkipsTheUnicast)
{
    // The polling reads meet a fault, so the diagnosis never gets its result and goes through its
    // whole budget.
    Road road({set(""), faultOf("soap:Sender")});
    road.record.scriptFunctions = true;
    // Just the first function run times out; once this entry is used up the later runs succeed.
    road.record.functionResults = {KLECM_RESULT_TIMEOUT};
    // The defaults: 5 s waits, a test every 15 s, 100 s in all.
    KLECMOptionMap options = optionsOf({{"Option.GetNetworkDiagnosis.ExecUDPTest", "true"}});
    EXPECT_EQ(road.record.runNow(KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, KLECM_CONNECT_USB_QOSV, options),
              KLECM_RESULT_TIMEOUT);
    std::vector<std::string> expected;
    // At 5 s a pass, 15 s have gone by on pass 3, then 6 and so on. Pass 18 is at 90 s; the next
    // would be at 105 s, past the 100 s budget.
    for (int pass = 3; pass <= 18; pass += 3) {
        auto run = [&](const char* suffix) {
            expected.push_back("pass " + std::to_string(pass) + " MultiSocketFunction GetNetworkDiagnosis type=14 suffix=" +
                               suffix + " lock=/");
        };
        run("2");
        // On pass 3 the broadcast run times out and the unicast run is left out. The five later
        // passes have both, which makes 11 runs in all.
        if (pass > 3)
            run("1");
    }
    EXPECT_EQ(road.record.functions, expected);
}

TEST(KLECMQOCVRoad, TheMACAddressCheckComesFirstOnTheHTTPRoadAloneAndAFailureIsTheResult)
{
    // Both rows script the same failing check, so the difference in outcome comes from the connect
    // type alone. The expected line starts with pass 0, as the check comes before any pause, and
    // asks for suffix 4, since the function name already ends in "_Unicast".
    struct Case {
        const char* what;
        _KLECM_CONNECT_TYPE type;
        _KLECM_RESULT check;
        _KLECM_RESULT result;
        std::vector<std::string> functions;
    } cases[] = {
        {"a failing check over HTTP", KLECM_CONNECT_LAN_QOSV, KLECM_RESULT_TIMEOUT, KLECM_RESULT_TIMEOUT,
         {"pass 0 SingleSocketFunction_Unicast RebootPolling type=10 suffix=4 lock=0/0"}},
        {"no check over USB", KLECM_CONNECT_USB_QOSV, KLECM_RESULT_TIMEOUT, KLECM_RESULT_SUCCESS, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road road({got("")});
        road.record.scriptFunctions = true;
        road.record.functionResults = {c.check};
        // A lock left by an earlier command is not what the check runs with.
        ASSERT_TRUE(road.record.SetPropertyString("KLPC.LockMode", "3"));
        // Values other than 0 are left here on purpose: the expected "lock=0/0" shows that both
        // are set back before the check runs.
        ASSERT_TRUE(road.record.SetPropertyString("KLPC.LockTimeout", "600"));
        KLECMOptionMap options = optionsOf({{"Option.QOCV.CheckMACAddress", "true"}});
        // Over HTTP the check's time-out is handed on as the command's own result. Over USB the
        // scripted time-out is never taken up and the read succeeds.
        EXPECT_EQ(road.record.runNow(KLECM_COMMAND_GET_DETAIL, c.type, options), c.result);
        EXPECT_EQ(road.record.functions, c.functions);
        // A failed check connects to nobody; the USB road reads its data.
        EXPECT_EQ(road.connection->requests.size(), c.type == KLECM_CONNECT_USB_QOSV ? 1u : 0u);
    }
}
