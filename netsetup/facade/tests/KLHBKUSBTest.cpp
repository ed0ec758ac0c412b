// The facade over USB: the stand-in USB plug-in, over its bus fixture, reaches the simulated
// printer's configuration service; GetDetail merges its replies through the configuration-data
// converter, and a SetDetail of a new SSID sends the request built from the marked values.
#include <testing/netsetup/FacadeTestSupport.h>
#include <testing/SimulatedPrinter.h>
#include <testing/RecordedOutput.h>
#include <testing/netsetup/USBTestSupport.h>

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>
#include <netsetup/modules/CKLProperty.h>

#include <algorithm>

namespace {

// Hands every conversion to the facade's converter and keeps the SetData requests it built.
class RecordingConverter : public IQOSVXMLConverterIF {
public:
    // Keeps a reference, not a copy: the real converter has to outlive the recorder.
    explicit RecordingConverter(const IQOSVXMLConverterIF& real) : m_real(real) {}
    CKLString GetMACAddress(IKLStream& s) const override { return m_real.GetMACAddress(s); }
    CKLString GetMACAddress(CKLXmlDocument& d) const override { return m_real.GetMACAddress(d); }
    _KLECM_RESULT CreatePropertyTree(IKLStream& s, CKLECMNIFInfo& r, _KLECM_CONNECT_TYPE t, _KLECM_COMMAND c,
                                     _QOSV_OPERATION o) const override
    {
        return m_real.CreatePropertyTree(s, r, t, c, o);
    }
    _KLECM_RESULT CreatePropertyTree(CKLXmlDocument& d, CKLECMNIFInfo& r, _KLECM_CONNECT_TYPE t, _KLECM_COMMAND c,
                                     _QOSV_OPERATION o) const override
    {
        return m_real.CreatePropertyTree(d, r, t, c, o);
    }
    _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& r, IKLStream& s, _KLECM_CONNECT_TYPE t,
                                      _KLECM_COMMAND c) const override
    {
        _KLECM_RESULT result = m_real.CreateDeviceInfoXML(r, s, t, c);
        // The text is read back only after the real converter has filled the stream. Pieces are
        // appended by the count Read returns, so a short last piece adds no stale bytes, and zero
        // or a negative count ends the loop.
        std::string text;
        s.Open(KL_OPEN_MODE_READ);
        unsigned char piece[512];
        for (int got; (got = s.Read(piece, sizeof piece)) > 0;)
            text.append(reinterpret_cast<char*>(piece), static_cast<size_t>(got));
        s.Close();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(text);
        return result;
    }
    // This overload is passed on without a record, so requests() counts only requests written to a
    // stream.
    _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& r, CKLXmlDocument& d, _KLECM_CONNECT_TYPE t,
                                      _KLECM_COMMAND c) const override
    {
        return m_real.CreateDeviceInfoXML(r, d, t, c);
    }
    std::vector<std::string> requests() const
    {
        // Returns a copy made under the lock, so the caller's list stays unchanged if another
        // conversion adds to the recorder.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    const IQOSVXMLConverterIF& m_real;
    // Mutable, like the list below, because the interface's conversion methods are const and one
    // of them still has to record.
    mutable std::mutex m_mutex;
    mutable std::vector<std::string> m_requests;
};

// The record's own tree as sorted "key = value" lines, screen tables and setup marks left out.
std::string table(CKLHBKNIFInfo& record)
{
    std::vector<std::string> lines;
    // A std::function rather than a plain lambda, because the walk calls itself by name for the
    // children.
    std::function<void(const CKLProperty&, const std::string&)> walk = [&](const CKLProperty& node,
                                                                            const std::string& path) {
        // rfind with position 0 is a "starts with" test. Nodes without a value add no line, but
        // their children are still visited; below a skipped prefix the children carry the same
        // prefix and drop out too.
        if (!path.empty() && node.GetValueType() != KL_VT_EMPTY && path.rfind("UI.", 0) != 0 &&
            path.rfind("DebugMode.", 0) != 0)
            lines.push_back(path + " = " + std::string(node.ToString("")));
        for (CKLPropertyConstIterator it = node.ConstIterator(); !it.IsDone(); it.Next()) {
            std::string name(it.Current()->GetName());
            // The root's path is empty, so its children start without a dot: root, then A, then B
            // gives "A" and "A.B".
            walk(*it.Current(), path.empty() ? name : path + "." + name);
        }
    };
    if (const CKLProperty* root = record.GetConstRootProperty())
        walk(*root, "");
    // Sorting makes the text independent of the order in which the tree hands out its children.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void expectGolden(const std::string& actual, const std::string& name)
{
    const std::string path = std::string(WISPEL_FACADE_TEST_DATA) + "/" + name;
    EXPECT_EQ(actual, platform::testing::recordedOutput(path, actual)) << "golden file " << name;
}

} // namespace

TEST(KLHBKUSB, GetDetailThenSetDetailOfANewSSIDThroughThePlugIn)
{
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/usb-config-printer.json");
    // The port goes into the bus description below, so the test stops here if the simulated
    // printer has none.
    ASSERT_NE(printer.portOf("usb"), 0);
    BusFixture bus("{\"printers\": [{\"name\": \"NV-Config\", \"target\": \"USB1\", \"deviceID\": "
                   "\"MFG:NORVO;CMD:D4,RAW;\", \"printer\": \"127.0.0.1:" +
                   std::to_string(printer.portOf("usb")) + "\"}]}");
    platform::ScopedVirtualClock clock;
    SandboxRoot root({}, true);
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener, 10), listener), 0);
    facade.SetWirelessSetupMethod(1);
    // Reports of the start-up are dropped, so the indexes below are fixed: 0 for the probe, 1 for
    // GetDetail, 2 for SetDetail.
    listener.clear();
    RecordingConverter recorder(*facade.GetCommunicationManager()->GetConverter());

    ASSERT_EQ(facade.Probe(), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(advanceUntil(clock.clock(), [&] { return listener.count() >= 1; }));
    EXPECT_EQ(listener.lines()[0], "OnProbe 0026AB0A0B0C type=0 unicast=1 updated=0 conflict=0");
    facade.StopProbe();
    ASSERT_EQ(facade.SetTargetNIFInfo("0026AB0A0B0C"), KLHBK_RESULT_SUCCESS);
    CKLHBKNIFInfo* target = facade.GetTargetNIFInfo();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->IsUSBConnected());
    // From here on both the detail read and the detail write over USB go through the recorder,
    // which passes them to the real converter.
    ASSERT_EQ(facade.GetCommunicationManager()->GetKLECMLibraryInstance()->SetXMLConverter("IJCPv1:USB", &recorder),
              KLECM_RESULT_SUCCESS);

    ASSERT_EQ(facade.GetDetail(KLHBK_USE_CONNECT_USB), KLHBK_RESULT_SUCCESS);
    ASSERT_TRUE(advanceUntil(clock.clock(), [&] { return listener.count() >= 2; }));
    EXPECT_EQ(listener.lines()[1], "OnGetDetail 0026AB0A0B0C type=0 result=0 slot0=0");
    // The pointer was taken before GetDetail, so this also shows that the replies were merged into
    // the target record itself.
    expectGolden(table(*target), "usb-getdetail-table.txt");

    CKLString message;
    // The ampersand cannot stand raw in XML text, so the golden request also pins how the SSID is
    // escaped.
    ASSERT_EQ(facade.SetSetupValue("KLPC.00_0094.SSID", "new&net", message), KLHBK_RESULT_SUCCESS);
    ASSERT_EQ(facade.SetSetupValue("KLPC.00_0094.STAMode", "1", message), KLHBK_RESULT_SUCCESS);
    facade.GetAppSequenceManager()->SetSendType(2);
    ASSERT_EQ(facade.SetDetail(KLHBK_USE_CONNECT_USB, "", ""), KLHBK_RESULT_SUCCESS);
    // The completion waits three seconds on the clock before it is told.
    ASSERT_TRUE(advanceUntil(clock.clock(), [&] { return listener.count() >= 3; }));
    EXPECT_EQ(listener.lines()[2], "OnSetDetail 0026AB0A0B0C type=0 result=0");
    // The recorder was in place during GetDetail too, so a count of one means that only SetDetail
    // built a request on a stream.
    ASSERT_EQ(recorder.requests().size(), 1u);
    expectGolden(recorder.requests()[0] + "\n", "usb-setdetail-request.txt");
    EXPECT_EQ(target->GetCommandStatus(TARGETNIF_COMMAND_SET_DETAIL), KLHBK_RESULT_SUCCESS);
    // The recorder is declared after the facade and so is destroyed before it. The real converter
    // is put back first, so that the facade's end does not meet a converter that is gone.
    facade.GetCommunicationManager()->GetKLECMLibraryInstance()->SetXMLConverter(
        "IJCPv1:USB", facade.GetCommunicationManager()->GetConverter());
}
