// The configuration-data converter: GetData replies merged into device records (compared with
// golden property tables), SetData requests built from marked properties (compared with golden
// requests), fixed-property files and the converter's life cycle.
#include <testing/RecordedOutput.h>
#include <testing/netsetup/FacadeTestSupport.h>

#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLStringStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <algorithm>

namespace {

std::string dataFile(const std::string& name) { return std::string(WISPEL_FACADE_TEST_DATA) + "/" + name; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* typeName(_KL_VALUE_TYPE type)
{
    switch (type) {
    case KL_VT_BYTE: return "Byte";
    case KL_VT_USHORT: return "UShort";
    case KL_VT_INT: case KL_VT_INT32: return "Int";
    case KL_VT_UINT: case KL_VT_UINT32: return "UInt";
    case KL_VT_STRING: return "String";
    case KL_VT_IPV4ADDRESS: return "IPv4Address";
    case KL_VT_BYTEARRAY: return "ByteArray";
    case KL_VT_EMPTY: return "";
    default: return "Other";
    }
}

void dumpNode(const CKLProperty& node, const std::string& path, std::vector<std::string>& out)
{
    if (!path.empty() && node.GetValueType() != KL_VT_EMPTY) {
        std::string value;
        if (node.GetValueType() == KL_VT_BYTEARRAY) {
            CKLByteArray bytes = node.ToByteArray(nullptr, 0);
            CKLString hex;
            hex.ByteArrayToHexString(bytes.GetBuffer(), bytes.GetDataLength(), true);
            value = std::string(hex);
        } else {
            value = std::string(node.ToString(""));
        }
        out.push_back(path + " = " + typeName(node.GetValueType()) + " " + value);
    }
    for (CKLPropertyConstIterator it = node.ConstIterator(); !it.IsDone(); it.Next()) {
        const CKLProperty* child = it.Current();
        std::string name(child->GetName());
        dumpNode(*child, path.empty() ? name : path + "." + name, out);
    }
}

// The record's properties as sorted "key = Type value" lines.
std::string dump(CKLHBKNIFInfo& record)
{
    std::vector<std::string> lines;
    if (const CKLProperty* root = record.GetConstRootProperty())
        dumpNode(*root, "", lines);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Compares with a golden file, which the suite's update switch rewrites (<testing/RecordedOutput.h>).
void expectGolden(const std::string& actual, const std::string& name)
{
    EXPECT_EQ(actual, platform::testing::recordedOutput(dataFile(name), actual)) << "golden file " << name;
}

void setU32(CKLHBKNIFInfo& record, const char* key, uint32_t value)
{
    CKLVariant v;
    v.Set(static_cast<unsigned int>(value));
    record.SetPropertyValue(key, v);
}

_KLECM_RESULT merge(const CKLHBKQOSVXMLConverter& converter, CKLHBKNIFInfo& record, const std::string& file,
                    _KLECM_COMMAND command, _QOSV_OPERATION operation = QOSV_OPERATION_GET_DATA)
{
    CKLFileStream stream;
    stream.SetFilePath(dataFile(file).c_str());
    return converter.CreatePropertyTree(stream, record, KLECM_CONNECT_USB_QOSV, command, operation);
}

std::string request(const CKLHBKQOSVXMLConverter& converter, CKLHBKNIFInfo& record, _KLECM_COMMAND command,
                    _KLECM_RESULT* result = nullptr)
{
    CKLMemoryStream stream;
    _KLECM_RESULT made = converter.CreateDeviceInfoXML(record, stream, KLECM_CONNECT_USB_QOSV, command);
    if (result)
        *result = made;
    std::string text;
    if (stream.IsOpen())
        stream.Close();
    stream.Open(KL_OPEN_MODE_READ);
    unsigned char piece[512];
    for (int got; (got = stream.Read(piece, sizeof piece)) > 0;)
        text.append(reinterpret_cast<char*>(piece), static_cast<size_t>(got));
    stream.Close();
    return text;
}

std::string dataOpen()
{
    return "<Data xmlns=\"" + std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) +
           "\" xmlns:wec=\"http://schemas.norvo.example/ws/2008/07/config\""
           " xmlns:ijcp=\"http://schemas.norvo.example/ws/2008/07/config-data/ijcp\">";
}

} // namespace

TEST(KLHBKQOSVXMLConverter, GetDataRepliesMergeIntoGoldenPropertyTables)
{
    struct Case {
        const char* reply;
        _KLECM_COMMAND command;
        uint32_t topology, supportDevice;
        const char* golden;
    } cases[] = {
        {"getdetail-reply.xml", KLECM_COMMAND_GET_DETAIL, 4, 0x10, "getdetail-properties.txt"},
        {"listinfo-reply.xml", KLECM_COMMAND_GET_LIST_INFO, 0, 0, "listinfo-properties.txt"},
        {"ssidlist-reply.xml", KLECM_COMMAND_GET_WIRELESS_LAN_INFO, 4, 0, "ssidlist-properties.txt"},
        {"diagnosis-reply.xml", KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, 0, 0, "diagnosis-properties.txt"},
        {"authentication-reply.xml", KLECM_COMMAND_CHECK_PASSWORD, 0, 0, "authentication-properties.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        CKLHBKQOSVXMLConverter converter;
        CKLHBKNIFInfo record;
        setU32(record, "KLPC.00_0008.SupportTopology", c.topology);
        setU32(record, "SupportDevice", c.supportDevice);
        record.SetPropertyString("USB.ModelName", "NV-Sim");
        ASSERT_EQ(merge(converter, record, c.reply, c.command), KLECM_RESULT_SUCCESS);
        std::string table = dump(record);
        // The packet identifier of an SSID list is random.
        size_t at = table.find("PacketID = Byte ");
        while (at != std::string::npos) {
            size_t end = table.find('\n', at);
            table.replace(at, end - at, "PacketID = Byte *");
            at = table.find("PacketID = Byte ", at + 1);
        }
        expectGolden(table, c.golden);
    }
}

TEST(KLHBKQOSVXMLConverter, RefusedRepliesAndWhatTheyLeave)
{
    CKLHBKQOSVXMLConverter converter;
    struct Case {
        const char* what;
        std::string body;
        _KLECM_COMMAND command;
        _KLECM_RESULT expected;
    } cases[] = {
        {"not XML", "no document", KLECM_COMMAND_GET_DETAIL, KLECM_RESULT_XML_ERROR},
        {"other root", "<Other xmlns=\"" + std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) + "\"/>",
         KLECM_COMMAND_GET_DETAIL, KLECM_RESULT_XML_ERROR},
        {"command without data", "<Data xmlns=\"" + std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) + "\"/>",
         KLECM_COMMAND_GET_SUPPORT_INFORMATION, KLECM_RESULT_NOT_SUPPORTED},
        {"missing values", "<Data xmlns=\"" + std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) + "\"/>",
         KLECM_COMMAND_GET_DETAIL, KLECM_RESULT_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKLHBKNIFInfo record;
        setU32(record, "KLPC.00_0008.SupportTopology", 4);
        setU32(record, "SupportDevice", 0);
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(reinterpret_cast<const unsigned char*>(c.body.data()), static_cast<int>(c.body.size()));
        stream.Close();
        EXPECT_EQ(converter.CreatePropertyTree(stream, record, KLECM_CONNECT_USB_QOSV, c.command,
                                               QOSV_OPERATION_GET_DATA),
                  c.expected);
        stream.Open(KL_OPEN_MODE_READ);
        stream.Close();
    }
    // A reply with a document type of its own is refused as the service's answers are: nothing of it
    // is read, defined or expanded.
    CKLHBKNIFInfo record;
    _KLECM_RESULT result = merge(converter, record, "entity-reply.xml", KLECM_COMMAND_CHECK_PASSWORD);
    EXPECT_EQ(result, KLECM_RESULT_XML_ERROR);
    EXPECT_EQ(std::string(record.GetPropertyString("QOSV.AUTHENTICATIONDataInfo.Version")), "");
    // Station mode 2 is refused after the network values were stored.
    CKLHBKNIFInfo wireless;
    setU32(wireless, "KLPC.00_0008.SupportTopology", 4);
    setU32(wireless, "SupportDevice", 0);
    std::string reply = readFile(dataFile("getdetail-reply.xml"));
    reply.replace(reply.find("ijcp:WlanType\">0<"), 17, "ijcp:WlanType\">2<");
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size()));
    stream.Close();
    EXPECT_EQ(converter.CreatePropertyTree(stream, wireless, KLECM_CONNECT_USB_QOSV, KLECM_COMMAND_GET_DETAIL,
                                           QOSV_OPERATION_GET_DATA),
              KLECM_RESULT_ERROR);
    EXPECT_EQ(std::string(wireless.GetPropertyString("KLPC.00_0010.IPAddress")), "192.168.3.20");
    EXPECT_EQ(std::string(wireless.GetPropertyString("KLPC.00_0094.SSID")), "");
}

TEST(KLHBKQOSVXMLConverter, MACAddressOfAReply)
{
    CKLHBKQOSVXMLConverter converter;
    CKLFileStream stream;
    stream.SetFilePath(dataFile("getdetail-reply.xml").c_str());
    EXPECT_EQ(std::string(converter.GetMACAddress(stream)), "0026AB0A0B0C");
    CKLMemoryStream junk;
    junk.Open(KL_OPEN_MODE_WRITE);
    junk.Write(reinterpret_cast<const unsigned char*>("<x"), 2);
    junk.Close();
    EXPECT_EQ(std::string(converter.GetMACAddress(junk)), "");
}

namespace {
// A record whose setup values were made into marked send values.
void prepareSend(CKLHBK& owner, CKLHBKNIFInfo& record, std::vector<std::pair<const char*, const char*>> setup,
                 uint32_t areas)
{
    record.SetOwnerKLHBKInstance(&owner);
    record.ResetModify();
    for (const auto& [key, value] : setup) {
        CKLString message;
        ASSERT_EQ(record.SetSetupValue(key, value, message), KLHBK_RESULT_SUCCESS) << key;
    }
    ASSERT_EQ(record.MakeSetupData(areas), KLHBK_RESULT_SUCCESS);
}
} // namespace

TEST(KLHBKQOSVXMLConverter, SetDataRequestsMatchTheirGoldenForms)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> setup;
        uint32_t areas;
        const char* golden;
    } cases[] = {
        {"nothing marked", {}, 0, "request-empty.txt"},
        {"SSID with an ampersand", {{"KLPC.00_0094.SSID", "A&B \"x\""}, {"KLPC.00_0094.STAMode", "1"}}, 2,
         "request-ssid.txt"},
        {"WEP key of 5", {{"UI.KLPC.WEPKeyInfo.WEPKey.0", "abcde"}, {"KLPC.00_0064.SecurityMode", "1"}}, 4,
         "request-wep5.txt"},
        {"WEP key of 26", {{"UI.KLPC.WEPKeyInfo.WEPKey.0", "0102030405060708090a0b0c0d"}, {"KLPC.00_0064.SecurityMode", "2"}},
         4, "request-wep13.txt"},
        {"automatic security", {{"KLPC.00_006C.SecurityPassword", "pass-phrase"}, {"KLPC.00_0064.SecurityMode", "254"}},
         16, "request-mode254.txt"},
        {"manual address with automatic bits", {{"KLPC.00_0010.NICAutoIP", "32768"}, {"KLPC.00_0010.IPAddress", "192.168.3.30"},
          {"KLPC.00_0010.SubnetMask", "255.255.255.0"}, {"KLPC.00_0010.Gateway", "192.168.3.1"}},
         32, "request-address.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKLHBK owner;
        CKLHBKQOSVXMLConverter converter;
        CKLHBKNIFInfo record;
        prepareSend(owner, record, c.setup, c.areas);
        _KLECM_RESULT result = KLECM_RESULT_ERROR;
        std::string text = request(converter, record, KLECM_COMMAND_SET_DETAIL, &result);
        EXPECT_EQ(result, KLECM_RESULT_SUCCESS);
        expectGolden(text + "\n", c.golden);
    }
}

TEST(KLHBKQOSVXMLConverter, AManualAddressIsSentAsManualWhateverItsLowBits)
{
    CKLHBKQOSVXMLConverter converter;
    CKLHBKNIFInfo record;
    CKLVariant value;
    value.Set(static_cast<unsigned int>(0x8008));
    record.SetPropertyValue("KLPC.00_0010.NICAutoIP", value);
    record.GetProperty("KLPC.00_0010.NICAutoIP", false)->SetModify(true);
    EXPECT_EQ(request(converter, record, KLECM_COMMAND_SET_DETAIL),
              dataOpen() + "<Group id=\"ijcp:NWDataInfo\"><d id=\"ijcp:IPAddressMode\">1</d></Group></Data>");
}

TEST(KLHBKQOSVXMLConverter, OtherRequests)
{
    CKLHBKQOSVXMLConverter converter;
    CKLHBKNIFInfo record;
    EXPECT_EQ(request(converter, record, KLECM_COMMAND_REFRESH_SSID_LIST),
              dataOpen() + "<Group id=\"ijcp:SSIDScan\"><d id=\"ijcp:SSIDScan\">1</d></Group></Data>");
    EXPECT_EQ(request(converter, record, KLECM_COMMAND_GET_NETWORK_DIAGNOSIS),
              dataOpen() + "<Group id=\"ijcp:DIAGNOSISDataInfo\"></Group></Data>");
    _KLECM_RESULT result = KLECM_RESULT_SUCCESS;
    request(converter, record, KLECM_COMMAND_CHECK_PASSWORD, &result);
    EXPECT_EQ(result, KLECM_RESULT_INTERNAL_ERROR);
    request(converter, record, KLECM_COMMAND_GET_WIRELESS_LAN_INFO, &result);
    EXPECT_EQ(result, KLECM_RESULT_NOT_SUPPORTED);
    // The digest of the password and the MAC text the device reported (md5 of "00:26:AB:0A:0B:0C"
    // for an empty password).
    record.SetPropertyString("QOSV.AUTHENTICATIONDataInfo.MACAddress", "00:26:AB:0A:0B:0C");
    std::string text = request(converter, record, KLECM_COMMAND_CHECK_PASSWORD, &result);
    EXPECT_EQ(result, KLECM_RESULT_SUCCESS);
    EXPECT_NE(text.find("<d id=\"ijcp:AdminPassword\">"), std::string::npos);
    EXPECT_EQ(text.find("<d id=\"ijcp:AdminPassword\">") + 27 + 32, text.find("</d>"));
}

TEST(KLHBKQOSVXMLConverter, FixedPropertiesPerHardwareTypeAndEvent)
{
    SandboxRoot root;
    fs::copy_file(dataFile("fixed-properties.xml"), root.folder() / "fixed.xml");
    std::string settings = "<QOSVFixPropertyInfo><FileList basePath=\"" + root.path() +
                           "\"><File name=\"fixed.xml\" format=\"xml\"/></FileList></QOSVFixPropertyInfo>";
    CKLStringStream stream;
    stream.SetString(settings.c_str());
    CKLXmlDocument document;
    document.Load(stream);
    CKLHBK owner;
    CKLHBKQOSVXMLConverter converter;
    converter.Initialize(&owner, document.GetRootElement());
    EXPECT_TRUE(converter.isInitialize());
    struct Case {
        uint32_t hardwareType;
        _KLECM_COMMAND command;
        const char* name;
        const char* list;
    } cases[] = {
        {0x1A, KLECM_COMMAND_GET_DETAIL, "first 1A", ""},
        {0x20, KLECM_COMMAND_GET_DETAIL, "default", ""},
        {0x20, KLECM_COMMAND_GET_WIRELESS_LAN_INFO, "", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hardwareType);
        CKLHBKNIFInfo record;
        setU32(record, "KLPC.00_0005.HardwareType", c.hardwareType);
        converter.margeFixProperty(record, KLECM_CONNECT_USB_QOSV, c.command, QOSV_OPERATION_GET_DATA);
        EXPECT_EQ(std::string(record.GetPropertyString("Fixed.Name")), c.name);
        EXPECT_EQ(std::string(record.GetPropertyString("Fixed.List")), c.list);
        if (c.command == KLECM_COMMAND_GET_DETAIL) {
            EXPECT_EQ(dump(record).find("Fixed.Bytes = ByteArray 0A0B") != std::string::npos, true);
            EXPECT_EQ(dump(record).find("Fixed.Empty = ByteArray \n") != std::string::npos, true);
            EXPECT_EQ(std::string(record.GetPropertyString("Fixed.Address")), "10.1.2.3");
        }
    }
    CKLHBKNIFInfo setReply;
    converter.margeFixProperty(setReply, KLECM_CONNECT_USB_QOSV, KLECM_COMMAND_GET_DETAIL, QOSV_OPERATION_SET_DATA);
    EXPECT_EQ(std::string(setReply.GetPropertyString("Fixed.Name")), "");
    converter.Terminate();
    EXPECT_TRUE(converter.GetFixPropertyTable().empty());

    // Another format than "xml" and "klee" fails the start.
    settings.replace(settings.find("format=\"xml\""), 12, "format=\"txt\"");
    stream.SetString(settings.c_str());
    document.Load(stream);
    bool failed = false;
    try {
        converter.Initialize(&owner, document.GetRootElement());
    } catch (EKLException* e) {
        failed = true;
        e->Destroy();
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(converter.isInitialize());
}
