// The facade's device record: queries over its property tree, setup-value validation and the
// values it sends, the screens' SSID tables; the device filter record and the device-information
// reader.
#include <testing/netsetup/FacadeTestSupport.h>

#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/facade/CKLSFDeviceInfo.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLProperty.h>

#include <algorithm>

namespace {

void setU32(CKLHBKNIFInfo& record, const char* key, uint32_t value)
{
    CKLVariant v;
    v.Set(static_cast<unsigned int>(value));
    ASSERT_TRUE(record.SetPropertyValue(key, v));
}

void setText(CKLHBKNIFInfo& record, const char* key, const char* text) { ASSERT_TRUE(record.SetPropertyString(key, text)); }

// A record owned by a facade that has not started: texts come back as their keys.
struct OwnedRecord {
    OwnedRecord() { record.SetOwnerKLHBKInstance(&facade); }
    CKLHBK facade;
    CKLHBKNIFInfo record;
};

} // namespace

TEST(KLHBKNIFInfo, FreshRecordStatusesAndCommandRange)
{
    CKLHBKNIFInfo record;
    for (int slot = 0; slot < 7; ++slot)
        EXPECT_EQ(record.GetCommandStatus(static_cast<_TARGETNIF_COMMAND>(slot)), KLHBK_RESULT_NOT_RUN);
    EXPECT_EQ(record.GetCommandStatus(static_cast<_TARGETNIF_COMMAND>(7)), KLHBK_RESULT_INVALID_PARAMETER);
    record.SetCommandStatus(static_cast<_TARGETNIF_COMMAND>(7), KLHBK_RESULT_SUCCESS);
    EXPECT_FALSE(record.IsGetDetailComplete());
    EXPECT_EQ(record.GetHardwareType(), 0xFFFFFFFFu);
}

TEST(KLHBKNIFInfo, RecordsWithoutOwnerAnswerInsteadOfFailing)
{
    CKLHBKNIFInfo record;
    setU32(record, "KLPC.00_0100.KLPCType", 9);
    EXPECT_TRUE(record.IsKLPCVersionSupported());
    EXPECT_FALSE(record.IsAuthenticationVersionSupported());
    // Values of another kind than text are read as text.
    setU32(record, "IPAddress", 7);
    setU32(record, "NICName", 8);
    setU32(record, "KLPC.02_0000_01.ModelName", 9);
    EXPECT_EQ(std::string(record.GetCurrentIPAddress()), "7");
    EXPECT_EQ(std::string(record.GetNICName()), "8");
    EXPECT_EQ(std::string(record.GetModelname()), "9");
    EXPECT_EQ(std::string(record.GetDisplayIPAddress()), "");
    setU32(record, "KLPC.00_0010.NICAutoIP", 4);
    EXPECT_FALSE(record.IsUsingAPIPA());
}

TEST(KLHBKNIFInfo, CapabilityAndStateQueries)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, uint32_t>> values;
        std::function<bool(CKLHBKNIFInfo&)> query;
        bool expected;
    } cases[] = {
        {"wireless type 3 outside the mask",
         {{"KLPC.00_0008.SupportTopology", 4}, {"KLPC.00_0008.SupportTopologyType2", 256}, {"KLPC.00_0008.SupportTopologyType3", 0x40}},
         [](CKLHBKNIFInfo& r) { return r.IsWirelessLANSupport() || r.IsWirelessLANType2Support(); }, false},
        {"wireless type 2 value 1",
         {{"KLPC.00_0008.SupportTopology", 4}, {"KLPC.00_0008.SupportTopologyType2", 1}},
         [](CKLHBKNIFInfo& r) { return r.IsWirelessLANSupport() && !r.IsWirelessLANType2Support(); }, true},
        {"0xE123 without support word, no SupportDevice", {{"KLPC.00_0000", 0xE123}},
         [](CKLHBKNIFInfo& r) { return r.IsEnableKLPC(); }, false},
        {"0xE123 with SupportDevice", {{"KLPC.00_0000", 0xE123}, {"SupportDevice", 1}},
         [](CKLHBKNIFInfo& r) { return r.IsEnableKLPC(); }, true},
        {"0x1000", {{"KLPC.00_0000", 0x1000}}, [](CKLHBKNIFInfo& r) { return r.IsEnableKLPC(); }, true},
        {"support and enable words", {{"KLPC.00_0005.NICSupportOperation", 2}, {"KLPC.00_0007.NICEnableOperation", 3}},
         [](CKLHBKNIFInfo& r) { return r.IsEnableKLPC(); }, true},
        {"POS by kind 0xE000", {{"KLPC.00_0000", 0xE000}, {"SupportDevice", 4}},
         [](CKLHBKNIFInfo& r) { return r.IsPOSPrinter(); }, true},
        {"storage bit", {{"SupportDevice", 0x10}}, [](CKLHBKNIFInfo& r) { return r.IsStorageSupport(); }, true},
        {"scanner bit", {{"SupportDevice", 0x08}}, [](CKLHBKNIFInfo& r) { return r.IsScannerSupport() && !r.IsPrinterSupport(); }, true},
        {"automatic address", {{"KLPC.00_0010.NICAutoIP", 0x14}}, [](CKLHBKNIFInfo& r) { return r.IsAutoIPAddressSetup(); }, true},
        {"manual address", {{"KLPC.00_0010.NICAutoIP", 0x8000}}, [](CKLHBKNIFInfo& r) { return r.IsAutoIPAddressSetup(); }, false},
        {"wireless current", {{"KLPC.00_0008.CurrentTopology", 4}}, [](CKLHBKNIFInfo& r) { return r.IsCurrentTopologyWireless(); }, true},
        {"SSID trigger scan", {{"KLPC.00_0100.SupportWLanSettings", 2}},
         [](CKLHBKNIFInfo& r) { return r.IsSupportSSIDTriggerScanForKLPC(); }, true},
        {"scan list still building", {{"KLPC.00_0100.SupportESSIDList", 2}, {"KLPC.00_0056.SignalLevelType", 255}},
         [](CKLHBKNIFInfo& r) { return r.IsSSIDTriggerScanFinishedForKLPC(); }, false},
        {"hardware type from the second key", {{"KLPC.00_0007.HardwareType", 0x1A}},
         [](CKLHBKNIFInfo& r) { return r.GetHardwareType() == 0x1A; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKLHBKNIFInfo record;
        for (const auto& [key, value] : c.values)
            setU32(record, key, value);
        EXPECT_EQ(c.query(record), c.expected);
    }
}

TEST(KLHBKNIFInfo, TextQueries)
{
    OwnedRecord owned;
    CKLHBKNIFInfo& record = owned.record;
    setU32(record, "KLPC.00_0000", 0);
    setText(record, "NICName", "XYF");
    EXPECT_FALSE(record.IsPOSPrinter());
    setText(record, "NICName", "YF-1");
    EXPECT_TRUE(record.IsPOSPrinter());
    EXPECT_EQ(std::string(record.GetModelname()), "WQ Printer");
    setText(record, "NICName", "none");
    setText(record, "KLPC.02_0000_01.ModelName", "printer");
    EXPECT_EQ(std::string(record.GetModelname()), "Network Device");
    setText(record, "KLPC.02_0000_01.ModelName", "");
    setText(record, "KLPC.04_0000.ModelName", " Scanner X ");
    EXPECT_EQ(std::string(record.GetModelname()), "");
    EXPECT_EQ(std::string(record.GetDeviceFamily()), "Unknown");
    record.SetDeviceFamily("WirelessLAN");
    EXPECT_EQ(std::string(record.GetDeviceFamily()), "WirelessLAN");
    EXPECT_EQ(std::string(record.GetAuthenticationVersionString()), "0.0");

    setText(record, "QOSV.DIAGNOSISDataInfo.DiagnosisData", "B-x,H-11");
    std::map<_KLHBK_DIAGNOSIS_ITEM, _KLHBK_DIAGNOSIS_RESULT> data;
    ASSERT_TRUE(record.GetDiagnosisData(data));
    EXPECT_EQ(data, (std::map<int, int>{{'B', -1}, {'H', 11}}));
    EXPECT_TRUE(record.IsGetNetworkDiagnosisError());
    setText(record, "QOSV.DIAGNOSISDataInfo.DiagnosisData", "H-11");
    EXPECT_FALSE(record.IsGetNetworkDiagnosisError());

    CKLVariant address;
    address.Set(CKLSocketAddress(KL_PROTOCOL_UDP, "255.255.255.255", 0));
    record.SetPropertyValue("KLPC.00_0017.ConflictIPAddress", address);
    EXPECT_FALSE(record.IsIPAddrssConflict());
    record.SetIPAddrssConflict(true);
    EXPECT_TRUE(record.IsIPAddrssConflict());
}

TEST(KLHBKNIFInfo, SingleSetupValues)
{
    OwnedRecord owned;
    const std::string p63(63, 'p'), a64(64, 'a'), p64(64, 'p'), a65(65, 'a');
    struct Case {
        const char* key;
        const char* value;
        int expected;
    } cases[] = {
        {"KLPC.00_0010.IPAddress", "010.001.002.003", 0},
        {"KLPC.00_0010.IPAddress", "127.000.000.001", 5},
        {"KLPC.00_0010.IPAddress", "192.168.1.", 5},
        {"KLPC.00_0010.IPAddress", ".1.2.3", 5},
        {"KLPC.00_0010.IPAddress", "1..2.3", 5},
        {"KLPC.00_0010.IPAddress", "1.2.3", 5},
        {"KLPC.00_0010.IPAddress", "1.2.3.4.5", 5},
        {"KLPC.00_0010.IPAddress", "1.2.3.256", 5},
        {"KLPC.00_0010.IPAddress", "0.0.0.0", 5},
        {"KLPC.00_0010.IPAddress", "224.0.0.1", 5},
        {"KLPC.00_0010.IPAddress", "240.0.0.1", 5},
        {"KLPC.00_0010.IPAddress", "169.254.10.20", 0},
        {"KLPC.00_0010.SubnetMask", "255.255.255.0", 0},
        {"KLPC.00_0010.SubnetMask", "255.0.255.0", 5},
        {"KLPC.00_0010.SubnetMask", "0.0.0.0", 5},
        {"KLPC.00_0010.SubnetMask", "255.255.255.255", 5},
        {"KLPC.00_0010.Gateway", "0.0.0.0", 0},
        {"KLPC.00_0010.Gateway", "0.0.0.1", 5},
        {"KLPC.00_0010.NICAutoIP", "4", 0},
        {"KLPC.00_0010.NICAutoIP", "32768", 0},
        {"KLPC.00_0010.NICAutoIP", "32772", 5},
        {"KLPC.00_0010.NICAutoIP", "auto", 5},
        {"KLPC.00_0094.SSID", "12345678901234567890123456789012", 0},
        {"KLPC.00_0094.SSID", "123456789012345678901234567890123", 5},
        {"KLPC.00_0094.SSID", "", 5},
        {"KLPC.00_0094.SSID", "caf\xc3\xa9", 5},
        {"UI.KLPC.WEPKeyInfo.WEPKey.0", "12345678g0", 5},
        {"UI.KLPC.WEPKeyInfo.WEPKey.0", "abcde", 0},
        {"UI.KLPC.WEPKeyInfo.WEPKey.0", "abcdefghijklm", 0},
        {"UI.KLPC.WEPKeyInfo.WEPKey.0", "abcdef", 5},
        {"UI.KLPC.WEPKeyInfo.WEPKey.0", "123456789012345678901234567", 5},
        {"KLPC.00_0065.Password", "1234567", 5},
        {"KLPC.00_0065.Password", "12345678", 0},
        {"KLPC.00_0065.Password", p63.c_str(), 0},
        {"KLPC.00_0065.Password", a64.c_str(), 0},
        {"KLPC.00_0065.Password", p64.c_str(), 5},
        {"KLPC.00_0065.Password", a65.c_str(), 5},
        {"KLPC.00_006C.SecurityPassword", "12345", 0},
        {"KLPC.00_006C.SecurityPassword", "123456", 5},
        {"KLPC.00_0064.SecurityMode", "254", 0},
        {"KLPC.00_0064.SecurityMode", "6", 5},
        {"KLPC.00_0064.SecurityMode", "253", 5},
        {"klpc.00_0064.securitymode", "253", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        CKLString message;
        EXPECT_EQ(owned.record.CheckSetupValue(c.key, c.value, message), c.expected);
    }
    CKLString message;
    EXPECT_EQ(owned.record.CheckSetupValue(nullptr, "1", message), KLHBK_RESULT_INVALID_PARAMETER);
}

TEST(KLHBKNIFInfo, RefusedAddressesAreNamedInTheMessage)
{
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    ASSERT_EQ(startFacade(facade, paramsFor(root, &listener), listener), 0);
    CKLHBKNIFInfo record;
    record.SetOwnerKLHBKInstance(&facade);
    CKLString message("unchanged");
    EXPECT_EQ(record.CheckSetupValue("KLPC.00_0010.IPAddress", "127.000.000.001", message), 5);
    EXPECT_EQ(std::string(message), "The address 127.0.0.1 cannot be used.");
}

TEST(KLHBKNIFInfo, GroupsOfSetupValues)
{
    OwnedRecord owned;
    struct Case {
        const char* what;
        _KLHBK_SETUP_ITEM_GROUP group;
        KLHBKStringMap values;
        int expected;
        const char* errorKey;
        int detail;
    } cases[] = {
        {"network address", KLHBK_SETUP_ITEM_IP,
         {{"KLPC.00_0010.IPAddress", "192.168.1.0"}, {"KLPC.00_0010.SubnetMask", "255.255.255.0"}, {"KLPC.00_0010.Gateway", "0.0.0.0"}},
         5, "KLPC.00_0010.IPAddress", 5003},
        {"broadcast address", KLHBK_SETUP_ITEM_IP,
         {{"KLPC.00_0010.IPAddress", "192.168.1.255"}, {"KLPC.00_0010.SubnetMask", "255.255.255.0"}, {"KLPC.00_0010.Gateway", "0.0.0.0"}},
         5, "KLPC.00_0010.IPAddress", 5003},
        {"gateway in another subnet", KLHBK_SETUP_ITEM_IP,
         {{"KLPC.00_0010.IPAddress", "192.168.1.10"}, {"KLPC.00_0010.SubnetMask", "255.255.255.0"}, {"KLPC.00_0010.Gateway", "192.168.2.1"}},
         5, "KLPC.00_0010.Gateway", 5004},
        {"gateway is the broadcast", KLHBK_SETUP_ITEM_IP,
         {{"KLPC.00_0010.IPAddress", "192.168.1.10"}, {"KLPC.00_0010.SubnetMask", "255.255.255.0"}, {"KLPC.00_0010.Gateway", "192.168.1.255"}},
         5, "KLPC.00_0010.Gateway", 5005},
        {"gateway missing", KLHBK_SETUP_ITEM_IP,
         {{"KLPC.00_0010.IPAddress", "192.168.1.10"}, {"KLPC.00_0010.SubnetMask", "255.255.255.0"}}, 4,
         "KLPC.00_0010.Gateway", 5002},
        {"good addresses", KLHBK_SETUP_ITEM_IP,
         {{"KLPC.00_0010.IPAddress", "192.168.1.10"}, {"KLPC.00_0010.SubnetMask", "255.255.255.0"}, {"KLPC.00_0010.Gateway", "192.168.1.1"}},
         0, "", -7},
        {"passphrase with station mode 0", KLHBK_SETUP_ITEM_WIRELESS_LAN,
         {{"KLPC.00_0094.SSID", "Home"}, {"KLPC.00_0094.STAMode", "0"}, {"KLPC.00_0064.SecurityMode", "3"}, {"KLPC.00_0065.Password", "12345678"}},
         5, "KLPC.00_0064.SecurityMode", 0},
        {"passphrase with station mode 1", KLHBK_SETUP_ITEM_WIRELESS_LAN,
         {{"KLPC.00_0094.SSID", "Home"}, {"KLPC.00_0094.STAMode", "1"}, {"KLPC.00_0064.SecurityMode", "3"}, {"KLPC.00_0065.Password", "12345678"}},
         0, "", 0},
        {"WEP without a key", KLHBK_SETUP_ITEM_WIRELESS_LAN,
         {{"KLPC.00_0094.SSID", "Home"}, {"KLPC.00_0094.STAMode", "1"}, {"KLPC.00_0064.SecurityMode", "1"}}, 0, "", 0},
        {"storage group", KLHBK_SETUP_ITEM_STORAGE, {}, 3, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKLString errorKey;
        CKLString message;
        int detail = -7;
        EXPECT_EQ(owned.record.CheckSetupValues(c.group, c.values, errorKey, message, &detail), c.expected);
        EXPECT_EQ(std::string(errorKey), c.errorKey);
        EXPECT_EQ(detail, c.detail);
    }
}

namespace {
// The modified nodes of the record's tree as "key=value" lines, in tree order.
void collectMarked(const CKLProperty& node, const std::string& path, std::vector<std::string>& out)
{
    if (node.CKLVariant::IsModify() && !path.empty()) {
        std::string value = node.GetValueType() == KL_VT_BYTEARRAY ? "bytes" + std::to_string(node.GetLength())
                                                                    : std::string(node.ToString(""));
        out.push_back(path + "=" + value);
    }
    for (CKLPropertyConstIterator it = node.ConstIterator(); !it.IsDone(); it.Next()) {
        const CKLProperty* child = it.Current();
        collectMarked(*child, path.empty() ? std::string(child->GetName()) : path + "." + std::string(child->GetName()), out);
    }
}
std::vector<std::string> marked(CKLHBKNIFInfo& record)
{
    std::vector<std::string> out;
    if (const CKLProperty* root = record.GetConstRootProperty())
        collectMarked(*root, "", out);
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST(KLHBKNIFInfo, SetupDataWritesAndMarksTheChosenAreas)
{
    struct Case {
        const char* what;
        uint32_t areas;
        std::vector<std::pair<const char*, const char*>> setup;
        std::vector<std::pair<const char*, uint32_t>> current;
        int expected;
        std::vector<std::string> marks;
    } cases[] = {
        {"nothing", 0, {}, {}, 0, {}},
        {"wireless settings", 2, {{"KLPC.00_0094.SSID", "A&B"}, {"KLPC.00_0094.STAMode", "1"}}, {}, 0,
         {"KLPC.00_0064.AuthenticationAlgorithm=4", "KLPC.00_0064.DefaultWEPKey=0", "KLPC.00_0064.SecurityMode=0",
          "KLPC.00_0094.802_11Mode=0", "KLPC.00_0094.Channel=11", "KLPC.00_0094.SSID=A&B", "KLPC.00_0094.STAMode=1",
          "KLPC.00_0096.Bandwidth=1"}},
        {"WEP key without a key", 4, {}, {}, 15, {"KLPC.WEPKeyInfo.SetupCount=1", "KLPC.WEPKeyInfo.SetupWEPKey=1"}},
        {"26 hexadecimal digits", 4,
         {{"UI.KLPC.WEPKeyInfo.WEPKey.0", "0102030405060708090a0b0c0d"}, {"KLPC.00_0064.SecurityMode", "1"}}, {}, 0,
         {"KLPC.00_0064.AuthenticationAlgorithm=4", "KLPC.00_0064.DefaultWEPKey=0", "KLPC.00_0064.SecurityMode=2",
          "KLPC.WEPKeyInfo.SetupCount=1", "KLPC.WEPKeyInfo.SetupWEPKey=1", "KLPC.WEPKeyInfo.WEPKey.0=bytes13",
          "KLPC.WEPKeyInfo.WEPKeyLength=13"}},
        {"passphrase", 8, {{"KLPC.00_0065.Password", "12345678"}, {"KLPC.00_0064.SecurityMode", "4"}}, {}, 0,
         {"KLPC.00_0064.AuthenticationAlgorithm=4", "KLPC.00_0064.DefaultWEPKey=0", "KLPC.00_0064.SecurityMode=254",
          "KLPC.00_0065.PasswordLength=", "KLPC.00_006C.SecurityPassword=bytes8"}},
        {"automatic address", 32, {{"KLPC.00_0010.NICAutoIP", "4"}}, {{"KLPC.00_0010.NICSupportIP", 31}}, 0,
         {"KLPC.00_0010.EnableIP=1", "KLPC.00_0010.Gateway=", "KLPC.00_0010.IPAddress=", "KLPC.00_0010.NICAutoIP=23",
          "KLPC.00_0010.SubnetMask="}},
        {"second storage", 64, {{"KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", "1"}},
         {{"KLPC.05_0013.ShaerdStorageNum", 2}}, 0,
         {"KLPC.05_0013.EnableShared=1", "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute=1",
          "KLPC.05_0013.ShaerdStorageNum.1.AccessAttribute=1"}},
        {"printer service", 128, {}, {}, 0, {"KLPC.01_0001.PrinterService=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedRecord owned;
        for (const auto& [key, value] : c.current)
            setU32(owned.record, key, value);
        owned.record.ResetModify();
        for (const auto& [key, value] : c.setup) {
            CKLString message;
            ASSERT_EQ(owned.record.SetSetupValue(key, value, message), KLHBK_RESULT_SUCCESS) << key;
        }
        EXPECT_EQ(owned.record.MakeSetupData(c.areas), c.expected);
        EXPECT_EQ(marked(owned.record), c.marks);
    }
}

TEST(KLHBKNIFInfo, DeletingASetupValueRemovesTheGroupItLeavesEmptyButNoFirstLevelNode)
{
    // A record of no module API makes its setup tree of the configuration manager's nodes; one of a
    // module API with the framework's own factories makes it of the framework's nodes.
    CKLCMApi api;
    api.Initialize(nullptr, nullptr);
    for (CKLCMApi* recordApi : {static_cast<CKLCMApi*>(nullptr), &api}) {
        SCOPED_TRACE(recordApi ? "the framework's nodes" : "the configuration manager's nodes");
        CKLHBK facade;
        CKLHBKNIFInfo record(recordApi);
        record.SetOwnerKLHBKInstance(&facade);
        CKLString message;
        ASSERT_EQ(record.SetSetupValue("KLPC.00_0094.SSID", "Home", message), 0);
        ASSERT_EQ(record.SetSetupValue("KLPC.00_0094.STAMode", "1", message), 0);
        record.DeleteSetupValue("KLPC.00_0094.SSID");
        EXPECT_FALSE(record.IsExistSetupValue("KLPC.00_0094.SSID"));
        EXPECT_TRUE(record.IsExistSetupValue("KLPC.00_0094"));
        record.DeleteSetupValue("KLPC.00_0094.STAMode");
        EXPECT_FALSE(record.IsExistSetupValue("KLPC.00_0094")) << "the group left empty goes";
        EXPECT_TRUE(record.IsExistSetupValue("KLPC")) << "a first-level node stays";
        record.DeleteSetupValue("KLPC");
        EXPECT_TRUE(record.IsExistSetupValue("KLPC")) << "a key without a dot removes nothing";
        record.DeleteSetupValue(nullptr);
        ASSERT_EQ(record.SetSetupValue("KLPC.00_0010.IPAddress", "192.168.0.9", message), 0);
        record.DeleteSetupValues(KLHBK_SETUP_ITEM_IP);
        EXPECT_FALSE(record.IsExistSetupValue("KLPC.00_0010.IPAddress"));
    }
    api.Terminate();
}

TEST(KLHBKNIFInfo, ModifiedSetupValues)
{
    OwnedRecord owned;
    CKLHBKNIFInfo& record = owned.record;
    CKLString message;
    setU32(record, "KLPC.00_0010.NICAutoIP", 4);
    EXPECT_FALSE(record.ModifySetupValue("KLPC.00_0010.NICAutoIP"));
    ASSERT_EQ(record.SetSetupValue("KLPC.00_0010.NICAutoIP", "20", message), 0);
    EXPECT_FALSE(record.ModifySetupValue("KLPC.00_0010.NICAutoIP"));
    ASSERT_EQ(record.SetSetupValue("KLPC.00_0010.NICAutoIP", "32768", message), 0);
    EXPECT_TRUE(record.ModifySetupValue("KLPC.00_0010.NICAutoIP"));
    ASSERT_EQ(record.SetSetupValue("KLPC.00_0094.SSID", "New", message), 0);
    EXPECT_TRUE(record.ModifySetupValue("KLPC.00_0094.SSID"));
    EXPECT_TRUE(record.ModifySetupValues(KLHBK_SETUP_ITEM_WIRELESS_LAN));
    record.DeleteSetupValues(KLHBK_SETUP_ITEM_WIRELESS_LAN);
    EXPECT_FALSE(record.IsExistSetupValue("KLPC.00_0094.SSID"));
    EXPECT_EQ(record.SetSetupValue("KLPC.00_0094.SSID", "", message), KLHBK_RESULT_INVALID_VALUE);
    EXPECT_FALSE(record.IsExistSetupValue("KLPC.00_0094.SSID"));
    record.ClearSetupProperty();
    EXPECT_FALSE(record.IsExistSetupValue("KLPC.00_0010.NICAutoIP"));

    std::list<CKLString> sets;
    setU32(record, "SupportDevice", 0x10);
    record.MakeQOSVDataSetList(sets, KLECM_CONNECT_USB_QOSV, KLECM_COMMAND_GET_DETAIL);
    EXPECT_EQ(sets, (std::list<CKLString>{"NWDataInfo", "STORAGEDataInfo"}));
    record.MakeQOSVDataSetList(sets, KLECM_CONNECT_LAN_KLPC, KLECM_COMMAND_GET_DETAIL);
    EXPECT_TRUE(sets.empty());
}

namespace {
void wireless(CKLHBKNIFInfo& record, uint32_t security)
{
    setU32(record, "KLPC.00_0008.SupportTopology", 4);
    setU32(record, "KLPC.00_0008.SupportTopologyType2", 256);
    setU32(record, "KLPC.00_0008.SupportTopologyType3", 1);
    setU32(record, "KLPC.00_0064.SupportSecurity", security);
}
void scanEntry(CKLHBKNIFInfo& record, const char* group, int n, const char* name, uint32_t type)
{
    std::string prefix = std::string("KLPC.") + group + ".ESSID." + std::to_string(n) + ".";
    setText(record, (prefix + "ESSIDName").c_str(), name);
    setU32(record, (prefix + "SecurityType").c_str(), type);
    setU32(record, (prefix + "ChannelNum").c_str(), static_cast<uint32_t>(n + 1));
}
std::vector<std::string> screenTable(CKLHBKNIFInfo& record, const char* group, int count)
{
    std::vector<std::string> rows;
    for (int n = 0; n < count; ++n) {
        std::string prefix = std::string("UI.KLPC.") + group + ".ESSID." + std::to_string(n) + ".";
        rows.push_back(std::string(record.GetCurrentValue((prefix + "ESSIDName").c_str())) + "/" +
                       std::string(record.GetCurrentValue((prefix + "SecurityType").c_str())));
    }
    return rows;
}
} // namespace

TEST(KLHBKNIFInfo, SSIDTablesKeepUsableNetworksOnce)
{
    CKLHBKNIFInfo record;
    wireless(record, 0x0003);
    setU32(record, "KLPC.00_0056.ESSIDCount", 5);
    scanEntry(record, "00_0056", 0, "A", 3);
    scanEntry(record, "00_0056", 1, "A", 4);
    scanEntry(record, "00_0056", 2, "B", 5);
    scanEntry(record, "00_0056", 3, "A", 1);
    scanEntry(record, "00_0056", 4, "a", 2);
    EXPECT_EQ(record.CreateOptimizeSSIDList(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(std::string(record.GetCurrentValue("UI.KLPC.00_0056.ESSIDCount")), "3");
    EXPECT_EQ(std::string(record.GetCurrentValue("UI.KLPC.00_0057.ESSIDCount")), "3");
    EXPECT_EQ(screenTable(record, "00_0056", 3), (std::vector<std::string>{"A/3", "A/1", "a/2"}));
}

TEST(KLHBKNIFInfo, SSIDTablesSpillIntoTheSecondGroupAndStayBounded)
{
    CKLHBKNIFInfo record;
    wireless(record, 0x4000);
    setU32(record, "KLPC.00_0056.ESSIDCount", 10);
    for (int n = 0; n < 10; ++n)
        scanEntry(record, n < 7 ? "00_0056" : "00_0057", n < 7 ? n : n - 7, ("N" + std::to_string(n)).c_str(), 0);
    EXPECT_EQ(record.CreateOptimizeSSIDList(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(std::string(record.GetCurrentValue("UI.KLPC.00_0056.ESSIDCount")), "10");
    EXPECT_EQ(screenTable(record, "00_0057", 3), (std::vector<std::string>{"N7/0", "N8/0", "N9/0"}));

    // A count far beyond what the device listed ends at the cap, not after 10^5 reads; the
    // absent entries read as one unnamed open network.
    setU32(record, "KLPC.00_0056.ESSIDCount", 100000);
    EXPECT_EQ(record.CreateOptimizeSSIDList(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(std::string(record.GetCurrentValue("UI.KLPC.00_0056.ESSIDCount")), "11");
}

TEST(KLHBKNIFInfo, CurrentSSIDAndGateway)
{
    CKLHBKNIFInfo record;
    wireless(record, 0);
    setText(record, "KLPC.00_0093.SSID", "");
    EXPECT_EQ(record.ConvertCurrentSSID(), KLHBK_RESULT_ENGINE_ERROR);
    setText(record, "KLPC.00_0094.SSID", "");
    EXPECT_EQ(record.ConvertCurrentSSID(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(std::string(record.GetCurrentValue("KLPC.00_0093.SSID")), "?");
    setText(record, "KLPC.00_0093.SSID", "a\tb\xc3\xa9");
    EXPECT_EQ(record.ConvertCurrentSSID(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(std::string(record.GetCurrentValue("KLPC.00_0093.SSID")), "a?b??");

    setU32(record, "KLPC.00_0010.NICAutoIP", 4);
    CKLVariant gateway;
    gateway.Set(CKLSocketAddress(KL_PROTOCOL_UDP, "255.255.255.255", 0));
    record.SetPropertyValue("KLPC.00_0010.Gateway", gateway);
    EXPECT_EQ(record.ConvertDefaultGateway(), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(std::string(record.GetCurrentValue("KLPC.00_0010.Gateway")), "0.0.0.0");
}

TEST(KLHBKDeviceFilterInfo, Comparisons)
{
    CKLHBKDeviceFilterInfo productOnly(nullptr, nullptr, nullptr, "1234", false);
    EXPECT_FALSE(productOnly.IsEnableFilterInfo());
    EXPECT_EQ(CKLHBKDeviceFilterInfo("1A2B").GetHardwareTypeFilterUInt32(), 0x1A2Bu);
    EXPECT_EQ(CKLHBKDeviceFilterInfo("xyz").GetHardwareTypeFilterUInt32(), 0u);
    struct Case {
        const char* filter;
        bool loose;
        const char* device;
        bool same;
    } cases[] = {
        {"00:11:22:AA:BB:CC", false, "00:11:22:aa:bb:cc", true},
        {"00:11:22:AA:BB:CC", false, "001122AABBCC", false},
        {"00:11:22:AA:BB:CC", true, "02:11:22:AA:3B:CC", true},
        {"00:11:22:AA:BB:CC", true, "00:11:22:AA:BB:CD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        CKLHBKDeviceFilterInfo filter;
        filter.SetMACAddressFilter(c.filter, c.loose);
        EXPECT_EQ(filter.IsSameMACAddress(c.device), c.same);
    }
    CKLHBKDeviceFilterInfo empty;
    empty.SetMACAddressFilter("", true);
    EXPECT_FALSE(empty.IsEnableMACAddressFiltering());
}

TEST(KLSFDeviceInfo, OneReadServesTheFile)
{
    SandboxRoot root;
    std::string first = (root.folder() / "first.xml").string();
    std::string second = (root.folder() / "second.xml").string();
    std::string empty = (root.folder() / "empty.xml").string();
    std::ofstream(first) << "<?xml version=\"1.0\"?><a><b><DInfo mn=\"M1\" ht=\"1A\"/></b><DInfo mn=\"late\"/>"
                            "<x:DInfo xmlns:x=\"urn:x\" mn=\"prefixed\"/></a>";
    std::ofstream(second) << "<?xml version=\"1.0\"?><DInfo mn=\"M2\"/>";
    std::ofstream(empty) << "<?xml version=\"1.0\"?><DInfo/>";
    CKLSFDeviceInfo reader;
    std::string value = "kept";
    EXPECT_EQ(reader.GetDeviceProperty(first.c_str(), nullptr, value), -3);
    EXPECT_EQ(reader.GetDeviceProperty((root.path() + "/none.xml").c_str(), "mn", value), -1);
    EXPECT_EQ(reader.GetDeviceProperty(first.c_str(), "mn", value), 0);
    EXPECT_EQ(value, "M1");
    // The cache answers even after the file is gone.
    fs::remove(first);
    EXPECT_EQ(reader.GetDeviceProperty(first.c_str(), "ht", value), 0);
    EXPECT_EQ(value, "1A");
    EXPECT_EQ(reader.GetDeviceProperty(second.c_str(), "ht", value), -5);
    EXPECT_EQ(reader.GetDeviceProperty(first.c_str(), "mn", value), 0);
    EXPECT_EQ(value, "M1");
    EXPECT_EQ(reader.GetDeviceProperty(empty.c_str(), "mn", value), -5);
    EXPECT_EQ(reader.GetDeviceProperty(first.c_str(), "mn", value), -1);
    EXPECT_EQ(value, "M1");
}
