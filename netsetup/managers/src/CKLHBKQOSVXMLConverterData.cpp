// Configuration-data converter: GetData replies into the record, SetData requests from it.
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/CQOSVOperation.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLMD5.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLRandom.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/xml-script/CKLXMLUtility.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// The largest configuration-data document taken from a device.
constexpr int kMaxDocumentBytes = 4 << 20;

// Whether a stream whose length is known holds more than a document may; a stream that cannot
// tell its length is read under the parser's own limits.
bool tooLong(IKLStream& stream)
{
    try {
        return stream.GetDataLength() > kMaxDocumentBytes;
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

bool isDataRoot(const CKLXmlElement* root)
{
    return root && root->GetLocalName() == "Data" &&
           root->GetNamespaceURI() == CQOSVWECDataUtility::GetConfigDataNamespaceURI();
}

CKLString pathOf(const char* group, const char* value)
{
    std::string path = std::string("G@ijcp:") + group + ".D@ijcp:" + value;
    return CKLString(path.c_str());
}

// Decimal text; `fallback` when it is not a number.
int64_t decimal(const CKLString& text, int64_t fallback = -1)
{
    if (text.GetLength() == 0 || !text.IsNumeric())
        return fallback;
    return text.ToInt64(fallback);
}

// Hexadecimal text of at most eight digits; throws 1 when it does not parse.
uint32_t hexadecimal(const CKLString& text)
{
    unsigned int value = 0;
    if (text.GetLength() == 0 || text.GetLength() > 8 || !text.HexStringToUInt32(value))
        throw KLECM_RESULT_ERROR;
    return value;
}

struct Writer {
    CKLECMNIFInfo& record;
    CKLProperty* at(const char* key) { return CKLHBKQOSVXMLConverter::GetNIFInfoProperty(record, key); }
    void byte(const char* key, unsigned value) { at(key)->Set(static_cast<unsigned char>(value)); }
    void ushort(const char* key, unsigned value) { at(key)->Set(static_cast<unsigned short>(value)); }
    void uint(const char* key, uint32_t value) { at(key)->Set(static_cast<unsigned int>(value)); }
    void integer(const char* key, int value) { at(key)->Set(value); }
    void text(const char* key, const CKLString& value) { at(key)->Set(value, KL_CHARSET_UTF8); }
    void address(const char* key, const CKLString& value) { at(key)->Set(CKLSocketAddress(KL_PROTOCOL_UDP, value, 0)); }
};

// Writes text pieces into the request stream, each one write of its bytes.
struct Request {
    IKLStream& stream;
    void put(const CKLString& piece)
    {
        if (piece.GetLength() > 0)
            stream.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(piece)), piece.GetLength());
    }
    void groupStart(const char* name)
    {
        CKLString tag;
        std::string id = std::string("ijcp:") + name;
        CQOSVWECDataUtility::MakeWECElementStartTag(tag, "Group", id.c_str(), nullptr, nullptr, false);
        put(tag);
    }
    void groupEnd()
    {
        CKLString tag;
        CQOSVWECDataUtility::MakeXMLElementTag(tag, KL_XML_TAGTYPE_CLOSE, "Group", nullptr);
        put(tag);
    }
    void value(const char* name, const CKLString& text)
    {
        CKLString element;
        std::string id = std::string("ijcp:") + name;
        CQOSVWECDataUtility::MakeWECDataElement(element, id.c_str(), nullptr, text, nullptr);
        put(element);
    }
};

std::string decimalText(int64_t value) { return std::to_string(value); }

} // namespace

// ---- reading ------------------------------------------------------------------------------------

void CKLHBKQOSVXMLConverter::GetData(const CKLXmlElement& element, const char* path, CKLString& out)
{
    if (!path)
        throw KLECM_RESULT_INVALID_PARAMETER;
    if (!CQOSVWECDataUtility::GetData(element, path, out))
        throw KLECM_RESULT_ERROR;
}

CKLString CKLHBKQOSVXMLConverter::GetMACAddress(IKLStream& stream) const
{
    try {
        if (tooLong(stream))
            return CKLString();
        CKLXmlDocument document;
        document.Load(stream);
        return GetMACAddress(document);
    } catch (...) {
        KLECMSwallowCurrentException();
        return CKLString();
    }
}

CKLString CKLHBKQOSVXMLConverter::GetMACAddress(CKLXmlDocument& document) const
{
    CKLString mac;
    try {
        const CKLXmlElement* root = document.GetRootElement();
        if (!isDataRoot(root))
            return mac;
        CKLString text;
        if (!CQOSVWECDataUtility::GetData(*root, "G@ijcp:NWDataInfo.D@ijcp:MACAddress", text))
            return mac;
        text.Replace(":", "");
        mac = text;
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    return mac;
}

_KLECM_RESULT CKLHBKQOSVXMLConverter::CreatePropertyTree(IKLStream& stream, CKLECMNIFInfo& record,
                                                         _KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                                         _QOSV_OPERATION operation) const
{
    try {
        // As the service's own answers: a document type is refused, not read.
        if (tooLong(stream) || CKLXMLUtility::HasDocumentTypeDeclaration(stream))
            return KLECM_RESULT_XML_ERROR;
        CKLXmlDocument document;
        document.Load(stream);
        return CreatePropertyTree(document, record, type, command, operation);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLHBKQOSVXMLConverter::CreatePropertyTree(CKLXmlDocument& document, CKLECMNIFInfo& record,
                                                         _KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                                         _QOSV_OPERATION operation) const
{
    try {
        const CKLXmlElement* root = document.GetRootElement();
        if (!isDataRoot(root))
            return KLECM_RESULT_XML_ERROR;
        margeProperty(*root, record, type, command, operation);
        margeFixProperty(record, type, command, operation);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

void CKLHBKQOSVXMLConverter::margeProperty(const CKLXmlElement& root, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE,
                                           _KLECM_COMMAND command, _QOSV_OPERATION operation) const
{
    auto flag = [&](const char* key, uint32_t bit) {
        const CKLProperty* node = record.GetConstProperty(key);
        if (!node)
            throw KLECM_RESULT_ERROR;
        return (node->ToUInt32(0) & bit) != 0;
    };
    if (operation == QOSV_OPERATION_SET_DATA) {
        if (command == KLECM_COMMAND_REFRESH_SSID_LIST) {
            if (flag("KLPC.00_0008.SupportTopology", 0x4))
                margeSSIDScan(root, record, operation);
        } else if (command == KLECM_COMMAND_CHECK_PASSWORD) {
            margeAuthenticationDataInfo(root, record, operation);
        }
        return;
    }
    switch (command) {
    case KLECM_COMMAND_GET_LIST_INFO:
        margeNWDataInfo(root, record, command);
        break;
    case KLECM_COMMAND_GET_DETAIL: {
        bool wireless = flag("KLPC.00_0008.SupportTopology", 0x4);
        bool storage = flag("SupportDevice", 0x10);
        margeNWDataInfo(root, record, command);
        if (wireless)
            margeWLANDataInfo(root, record);
        if (storage)
            margeStorageDataInfo(root, record);
        break;
    }
    case KLECM_COMMAND_REFRESH_SSID_LIST:
        if (flag("KLPC.00_0008.SupportTopology", 0x4))
            margeSSIDScan(root, record, operation);
        break;
    case KLECM_COMMAND_GET_WIRELESS_LAN_INFO:
        if (flag("KLPC.00_0008.SupportTopology", 0x4))
            margeSSIDList(root, record);
        break;
    case KLECM_COMMAND_CHECK_PASSWORD:
        margeAuthenticationDataInfo(root, record, operation);
        break;
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS:
        margeDiagnosisDataInfo(root, record);
        break;
    default:
        throw KLECM_RESULT_NOT_SUPPORTED;
    }
}

void CKLHBKQOSVXMLConverter::margeNWDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record,
                                             _KLECM_COMMAND command) const
{
    Writer out{record};
    CKLString text;
    auto read = [&](const char* name) {
        GetData(root, pathOf("NWDataInfo", name), text);
        return text;
    };
    bool listInfo = command == KLECM_COMMAND_GET_LIST_INFO;
    if (listInfo) {
        if (!root.GetOwnerDocument())
            throw KLECM_RESULT_INTERNAL_ERROR;
        out.text("MACAddress", GetMACAddress(*root.GetOwnerDocument()));
    }
    int64_t lanMode = decimal(read("LanMode"));
    if (lanMode != 0 && lanMode != 1)
        throw KLECM_RESULT_ERROR;
    out.byte("NICPhysicalType", lanMode == 0 ? 0 : 2);
    out.uint("KLPC.00_0008.CurrentTopology", lanMode == 0 ? 1 : 4);
    int64_t mode = decimal(read("IPAddressMode"));
    if (mode != 0 && mode != 1)
        throw KLECM_RESULT_ERROR;
    out.ushort("KLPC.00_0010.NICAutoIP", mode == 0 ? 0x14 : 0x8000);
    out.address("KLPC.00_0010.IPAddress", read("IPAddress"));
    out.address("KLPC.00_0010.SubnetMask", read("SubnetMask"));
    out.address("KLPC.00_0010.Gateway", read("DefGateway"));
    out.address("KLPC.00_0017.ConflictIPAddress", read("IPConflict"));
    uint32_t supportDevice = hexadecimal(read("SupportDevice"));
    out.uint("SupportDevice", supportDevice);
    if (listInfo) {
        int64_t hardwareType = decimal(read("HardwareType"));
        if (hardwareType < 0 || hardwareType >= 0xFFFFFFFFLL)
            throw KLECM_RESULT_ERROR;
        out.uint("KLPC.00_0005.HardwareType", static_cast<uint32_t>(hardwareType));
        out.uint("KLPC.00_0007.HardwareType", static_cast<uint32_t>(hardwareType));
    }
    out.uint("KLPC.00_0008.SupportTopology", hexadecimal(read("SupportTopology")));
    if (listInfo) {
        CKLString model = record.GetPropertyString("USB.ModelName");
        if (supportDevice == 0xFFFFFFFFu || model.GetLength() == 0)
            throw KLECM_RESULT_INTERNAL_ERROR;
        if (supportDevice & 0x3)
            out.text("KLPC.02_0000_01.ModelName", model);
        if (supportDevice & 0x8)
            out.text("KLPC.04_0000.ModelName", model);
        if (supportDevice & 0x10)
            out.text("KLPC.05_0000.ModelName", model);
    }
}

void CKLHBKQOSVXMLConverter::margeWLANDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record) const
{
    Writer out{record};
    CKLString text;
    auto read = [&](const char* name) {
        GetData(root, pathOf("WLANDataInfo", name), text);
        return text;
    };
    auto number = [&](const char* name) { return decimal(read(name)); };
    int64_t type = number("WlanType");
    int station = type == 0 ? 1 : type == 1 ? 0 : type == 3 ? 3 : type == 4 ? 4 : -1;
    if (station < 0)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.00_0093.STAMode", station);
    out.byte("KLPC.00_0094.STAMode", station);
    out.text("KLPC.00_0094.SSID", read("SSIDEdit"));
    int64_t association = number("AssociationMode");
    int algorithm = association == 0 ? 4 : association == 1 ? 0 : association == 2 ? 1 : -1;
    if (algorithm < 0)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.00_0064.AuthenticationAlgorithm", algorithm);
    int64_t security = number("SecurityType");
    // 9 is what the request side sends for the automatic security mode 254.
    if (security == 9)
        security = 254;
    else if (!(security >= 0 && security <= 4) && security != 6)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.00_0064.SecurityMode", static_cast<unsigned>(security));
    int64_t level = number("SignalLevel");
    if (level == 9)
        level = 0;
    else if (level < 0 || level > 3)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.00_0093.SignalStatus", static_cast<unsigned>(level));
    out.text("KLPC.00_0093.SSID", read("SSIDCurrent"));
    int64_t channel = number("Channel");
    if (channel < 0)
        throw KLECM_RESULT_ERROR;
    out.ushort("KLPC.00_0093.Channel", static_cast<unsigned>(channel & 0xFFFF));
    out.ushort("KLPC.00_0094.Channel", static_cast<unsigned>(channel & 0xFFFF));
    int64_t process = number("WlanSetupProcess");
    if (process < 0 || process > 9)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.00_006B.LastSetupType", static_cast<unsigned>(process));
    uint32_t rate = hexadecimal(read("WlanOpeRate"));
    out.ushort("KLPC.00_0093.SendDataRate", (rate * 5) & 0xFFFF);
    out.ushort("KLPC.00_0093.ReceiveDataRate", (rate * 5) & 0xFFFF);
}

void CKLHBKQOSVXMLConverter::margeSSIDScan(const CKLXmlElement& root, CKLECMNIFInfo& record,
                                           _QOSV_OPERATION operation) const
{
    Writer out{record};
    CKLString text;
    GetData(root, pathOf("SSIDScan", "SSIDScan"), text);
    int64_t v = decimal(text, 3);
    if (operation == QOSV_OPERATION_SET_DATA) {
        out.byte("KLPC.00_005A.SSIDListRefreshReply", v == 1 ? 0 : 255);
        out.text("QOCV.SSIDScanStarted", v == 1 ? "true" : "false");
        return;
    }
    if (v == 1) {
        for (const char* key : {"KLPC.00_0056.SignalLevelType", "KLPC.00_0057.SignalLevelType",
                                "KLPC.00_0058.SignalLevelType", "KLPC.00_0059.SignalLevelType"})
            out.byte(key, 255);
        out.text("QOCV.SSIDScanFinished", "false");
        out.text("QOCV.SSIDScanResult", "false");
        return;
    }
    out.text("QOCV.SSIDScanFinished", "true");
    out.text("QOCV.SSIDScanResult", v == 2 ? "true" : "false");
}

void CKLHBKQOSVXMLConverter::margeSSIDList(const CKLXmlElement& root, CKLECMNIFInfo& record) const
{
    std::vector<_KLHBK_SSID_INFO> lists[2];
    // One pass over the list indexes its members, so a long list is not searched again for each.
    std::map<int64_t, const CKLXmlElement*> members;
    const CKLXmlElement* list =
        CQOSVWECDataUtility::GetElement(root, QOSV_WEC_DATATYPE_LIST, "ijcp:SSIDList", nullptr);
    if (list) {
        const CKLString uri = CQOSVWECDataUtility::GetConfigDataNamespaceURI();
        const CKLXmlNodeList* children = list->GetChildNodes();
        for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
            const IKLXmlNode* node = it.Current();
            if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE || node->GetLocalName() != "Group" ||
                node->GetNamespaceURI() != uri)
                continue;
            auto* member = static_cast<const CKLXmlElement*>(node);
            if (member->GetAttribute("id") != "ijcp:SSIDInfo")
                continue;
            CKLString index = member->GetAttribute("index");
            if (index.GetLength() == 0 || index[0] < '1' || index[0] > '9')
                continue;
            int64_t n = decimal(index);
            if (n >= 1 && n <= kMaxSSIDListMembers && !members.count(n))
                members[n] = member;
        }
    }
    for (int64_t n = 1; n <= kMaxSSIDListMembers; ++n) {
        auto found = members.find(n);
        if (found == members.end())
            break;
        const CKLXmlElement& member = *found->second;
        CKLString fields[5];
        const char* names[5] = {"ijcp:WlanType", "ijcp:SSID", "ijcp:Channel", "ijcp:SecurityType", "ijcp:SignalLevel"};
        bool complete = true;
        for (int k = 0; k < 5 && complete; ++k) {
            std::string path = std::string("D@") + names[k];
            complete = CQOSVWECDataUtility::GetData(member, path.c_str(), fields[k]);
        }
        if (!complete)
            continue;
        int64_t type = decimal(fields[0]);
        int64_t channel = decimal(fields[2]);
        int64_t security = decimal(fields[3]);
        int64_t level = decimal(fields[4]);
        if ((type != 0 && type != 1) || channel < 0 || channel > 255)
            continue;
        static const std::map<int64_t, int> securityCodes = {{0, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {6, 2}, {9, 0}};
        auto code = securityCodes.find(security);
        if (code == securityCodes.end())
            continue;
        if (level == 9)
            level = -1;
        else if (level < 0 || level > 3)
            continue;
        _KLHBK_SSID_INFO info{static_cast<uint32_t>(type), fields[1], static_cast<uint8_t>(channel),
                              static_cast<uint8_t>(code->second), static_cast<int32_t>(level)};
        std::vector<_KLHBK_SSID_INFO>& into = lists[type];
        auto at = into.begin();
        while (at != into.end() &&
               (at->signalLevel > info.signalLevel ||
                (at->signalLevel == info.signalLevel && at->ssid.Compare(info.ssid) <= 0)))
            ++at;
        into.insert(at, info);
    }
    Writer out{record};
    unsigned packet = CKLRandom::GetRandom() & 0xFF;
    out.integer("KLPC.SSIDTable.CountMax", 10000);
    struct Keys {
        const char *count, *packet, *levelType;
        unsigned levelValue;
        const char *prefix, *name, *option;
    } keys[2] = {
        {"KLPC.00_0056.ESSIDCount", "KLPC.00_0056.PacketID", "KLPC.00_0056.SignalLevelType", 1, "KLPC.00_0056.ESSID.",
         "ESSIDName", "ESSIDOption"},
        {"KLPC.00_0058.IBSSIDCount", "KLPC.00_0058.PacketID", "KLPC.00_0058.SignalLevelType", 0,
         "KLPC.00_0058.IBSSID.", "IBSSIDName", "IBSSIDOption"},
    };
    for (int kind = 0; kind < 2; ++kind) {
        const Keys& k = keys[kind];
        out.integer(k.count, static_cast<int>(lists[kind].size()));
        out.byte(k.packet, packet);
        out.byte(k.levelType, k.levelValue);
        for (size_t j = 0; j < lists[kind].size(); ++j) {
            std::string p = std::string(k.prefix) + std::to_string(j) + ".";
            const _KLHBK_SSID_INFO& info = lists[kind][j];
            out.text((p + k.name).c_str(), info.ssid);
            out.byte((p + "ChannelNum").c_str(), info.channel);
            out.byte((p + "SecurityType").c_str(), info.securityType);
            out.text((p + "DisplayString").c_str(), "");
            out.byte((p + "SignalLevel").c_str(), 0);
            out.text((p + k.option).c_str(), "");
        }
    }
}

void CKLHBKQOSVXMLConverter::margeAuthenticationDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record,
                                                         _QOSV_OPERATION operation) const
{
    Writer out{record};
    CKLString text;
    auto flagValue = [&](const char* name, const char* key) {
        GetData(root, pathOf("AUTHENTICATIONDataInfo", name), text);
        int64_t value = decimal(text);
        if (value != 0 && value != 1)
            throw KLECM_RESULT_ERROR;
        out.integer(key, static_cast<int>(value));
    };
    if (operation == QOSV_OPERATION_SET_DATA) {
        flagValue("AdminLockAuthResult", "QOSV.AUTHENTICATIONDataInfo.AdminLockAuthResult");
        return;
    }
    flagValue("AdminLock", "QOSV.AUTHENTICATIONDataInfo.AdminLock");
    GetData(root, pathOf("AUTHENTICATIONDataInfo", "Version"), text);
    out.text("QOSV.AUTHENTICATIONDataInfo.Version", text);
    GetData(root, pathOf("AUTHENTICATIONDataInfo", "MACAddress"), text);
    out.text("QOSV.AUTHENTICATIONDataInfo.MACAddress", text);
}

void CKLHBKQOSVXMLConverter::margeStorageDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record) const
{
    Writer out{record};
    CKLString text;
    auto read = [&](const char* name) {
        GetData(root, pathOf("STORAGEDataInfo", name), text);
        return text;
    };
    int64_t network = decimal(read("MSNetwork"));
    if (network != 0 && network != 1)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.00_0040_41.EnableMSNetwork", network == 0 ? 1 : 0);
    int64_t sharing = decimal(read("FileSharingMode"));
    if (sharing != 0 && sharing != 1)
        throw KLECM_RESULT_ERROR;
    out.byte("KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", static_cast<unsigned>(sharing));
    out.text("KLPC.05_0013.ShaerdStorageNum.0.SharedName", read("SharedName"));
    out.integer("KLPC.00_0100.SupportStrageDeviceFunction", 1);
    out.integer("KLPC.05_0013.ShaerdStorageNum", 1);
    CKLString second;
    if (CQOSVWECDataUtility::GetData(root, pathOf("STORAGEDataInfo", "SharedName2"), second)) {
        out.integer("KLPC.05_0013.ShaerdStorageNum", 2);
        out.text("KLPC.05_0013.ShaerdStorageNum.1.SharedName", second);
        out.byte("KLPC.05_0013.ShaerdStorageNum.1.AccessAttribute", static_cast<unsigned>(sharing));
    }
}

void CKLHBKQOSVXMLConverter::margeDiagnosisDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record) const
{
    Writer out{record};
    CKLString values[5];
    const char* names[5] = {"DiagnosisData", "MultipleSSID", "InterferenceLevel", "SignalLevel", "LinkState"};
    for (int k = 0; k < 5; ++k)
        GetData(root, pathOf("DIAGNOSISDataInfo", names[k]), values[k]);
    if (values[0].GetLength() == 0) {
        out.text("QOCV.NetworkDiagnosisResult", "false");
        return;
    }
    out.text("QOSV.DIAGNOSISDataInfo.DiagnosisData", values[0]);
    out.byte("QOSV.DIAGNOSISDataInfo.MultipleSSID", static_cast<unsigned>(decimal(values[1], 0) & 0xFF));
    out.integer("QOSV.DIAGNOSISDataInfo.InterferenceLevel", static_cast<int>(decimal(values[2], 0)));
    out.integer("QOSV.DIAGNOSISDataInfo.SignalLevel", static_cast<int>(decimal(values[3], 0)));
    out.integer("QOSV.DIAGNOSISDataInfo.LinkState", static_cast<int>(decimal(values[4], 0)));
    out.text("QOCV.NetworkDiagnosisResult", "true");
}

// ---- writing -------------------------------------------------------------------------------------

_KLECM_RESULT CKLHBKQOSVXMLConverter::CreateDeviceInfoXML(CKLECMNIFInfo& record, IKLStream& stream,
                                                          _KLECM_CONNECT_TYPE, _KLECM_COMMAND command) const
{
    try {
        stream.Clear();
        stream.Open(KL_OPEN_MODE_READWRITE_NEW);
        addDataElement(record, stream, command);
        stream.Close();
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLHBKQOSVXMLConverter::CreateDeviceInfoXML(CKLECMNIFInfo& record, CKLXmlDocument& document,
                                                          _KLECM_CONNECT_TYPE type, _KLECM_COMMAND command) const
{
    try {
        document.Clear();
        CKLMemoryStream stream;
        _KLECM_RESULT result = CreateDeviceInfoXML(record, stream, type, command);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        document.Load(stream);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

namespace {
// The record's property at the key when it exists and is itself marked for sending.
const CKLProperty* modified(CKLECMNIFInfo& record, const char* key)
{
    const CKLProperty* node = record.GetConstProperty(key);
    return node && node->CKLVariant::IsModify() ? node : nullptr;
}

bool anyModified(CKLECMNIFInfo& record, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (modified(record, key))
            return true;
    return false;
}

CKLString addressText(const CKLProperty& node) { return node.ToIPv4Address("0.0.0.0").GetAddress(); }

CKLString hexBytes(const CKLProperty& node, int count)
{
    CKLByteArray bytes = node.ToByteArray(nullptr, 0);
    if (bytes.GetDataLength() < count)
        throw KLECM_RESULT_INTERNAL_ERROR;
    CKLString text;
    text.ByteArrayToHexString(bytes.GetBuffer(), count, true);
    return text;
}
}

void CKLHBKQOSVXMLConverter::addDataElement(CKLECMNIFInfo& record, IKLStream& stream, _KLECM_COMMAND command) const
{
    Request out{stream};
    CKLString tag;
    CQOSVWECDataUtility::MakeXMLElementTag(tag, KL_XML_TAGTYPE_START_NOCLOSE, "Data", nullptr);
    out.put(tag);
    auto declare = [&](const CKLString& uri, const char* prefix) {
        CKLString declaration;
        CQOSVWECDataUtility::MakeXMLNamespaceDeclaration(declaration, uri, prefix);
        out.put(declaration);
    };
    declare(CQOSVWECDataUtility::GetConfigDataNamespaceURI(), nullptr);
    declare(CQOSVOperation::ConfigNamespace(), "wec");
    declare(CQOSVOperation::ConfigDataIJCPNamespace(), "ijcp");
    out.put(CKLString(">"));
    switch (command) {
    case KLECM_COMMAND_REFRESH_SSID_LIST:
        addSSIDScanElement(record, stream);
        break;
    case KLECM_COMMAND_CHECK_PASSWORD:
        addAuthenticationDataInfoElement(record, stream);
        break;
    case KLECM_COMMAND_SET_DETAIL:
        if (isModifyNWDataInfo(record))
            addNWDataInfoElement(record, stream);
        if (isModifyWLANDataInfo(record))
            addWLANDataInfoElement(record, stream);
        if (isModifyStorageDataInfo(record))
            addStorageDataInfoElement(record, stream);
        break;
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS:
        addDiagnosisDataInfoElement(record, stream);
        break;
    default:
        throw KLECM_RESULT_NOT_SUPPORTED;
    }
    CQOSVWECDataUtility::MakeXMLElementTag(tag, KL_XML_TAGTYPE_CLOSE, "Data", nullptr);
    out.put(tag);
}

bool CKLHBKQOSVXMLConverter::isModifyNWDataInfo(CKLECMNIFInfo& record) const
{
    return anyModified(record, {"KLPC.00_0069.EnableWirelessLAN", "KLPC.00_0010.NICAutoIP", "KLPC.00_0010.IPAddress",
                                "KLPC.00_0010.SubnetMask", "KLPC.00_0010.Gateway"});
}

bool CKLHBKQOSVXMLConverter::isModifyWLANDataInfo(CKLECMNIFInfo& record) const
{
    return anyModified(record, {"KLPC.00_0094.STAMode", "KLPC.00_0094.SSID", "KLPC.00_0064.AuthenticationAlgorithm",
                                "KLPC.00_0064.SecurityMode", "KLPC.WEPKeyInfo.WEPKey.0", "KLPC.00_0065.Password",
                                "KLPC.00_006C.SecurityPassword"});
}

bool CKLHBKQOSVXMLConverter::isModifyStorageDataInfo(CKLECMNIFInfo& record) const
{
    return anyModified(record, {"KLPC.00_0040_41.EnableMSNetwork", "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute"});
}

void CKLHBKQOSVXMLConverter::addNWDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const
{
    Request out{stream};
    out.groupStart("NWDataInfo");
    if (const CKLProperty* node = modified(record, "KLPC.00_0069.EnableWirelessLAN"))
        out.value("LanMode", decimalText(node->ToInt32(0)).c_str());
    // Bit 15 set is a manual address, whatever the automatic methods' bits beside it.
    if (const CKLProperty* node = modified(record, "KLPC.00_0010.NICAutoIP"))
        out.value("IPAddressMode", (node->ToUInt32(0) & 0x8000) ? "1" : "0");
    if (const CKLProperty* node = modified(record, "KLPC.00_0010.IPAddress"))
        out.value("IPAddress", addressText(*node));
    if (const CKLProperty* node = modified(record, "KLPC.00_0010.SubnetMask"))
        out.value("SubnetMask", addressText(*node));
    if (const CKLProperty* node = modified(record, "KLPC.00_0010.Gateway"))
        out.value("DefGateway", addressText(*node));
    out.groupEnd();
}

void CKLHBKQOSVXMLConverter::addWLANDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const
{
    Request out{stream};
    out.groupStart("WLANDataInfo");
    if (const CKLProperty* node = modified(record, "KLPC.00_0094.STAMode")) {
        uint32_t mode = node->ToUInt32(0);
        int type = mode == 0 ? 1 : (mode == 3 || mode == 4) ? static_cast<int>(mode) : 0;
        out.value("WlanType", decimalText(type).c_str());
    }
    if (const CKLProperty* node = modified(record, "KLPC.00_0094.SSID"))
        out.value("SSIDEdit", node->ToString(""));
    if (modified(record, "KLPC.00_0064.AuthenticationAlgorithm"))
        out.value("AssociationMode", "0");
    if (const CKLProperty* security = record.GetConstProperty("KLPC.00_0064.SecurityMode")) {
        uint32_t mode = security->ToUInt32(0);
        if (security->CKLVariant::IsModify())
            out.value("SecurityType", decimalText(mode == 254 ? 9 : mode).c_str());
        if (mode == 1 || mode == 2) {
            if (const CKLProperty* key = modified(record, "KLPC.WEPKeyInfo.WEPKey.0"))
                out.value("SecurityKey", hexBytes(*key, mode == 1 ? 5 : 13));
        } else if (mode >= 3 && mode <= 5) {
            if (const CKLProperty* key = modified(record, "KLPC.00_0065.Password"))
                out.value("SecurityKey", key->ToString(""));
        } else if (mode == 254) {
            if (const CKLProperty* key = modified(record, "KLPC.00_006C.SecurityPassword")) {
                CKLByteArray bytes = key->ToByteArray(nullptr, 0);
                CKLString text;
                if (key->GetValueType() == KL_VT_BYTEARRAY)
                    text.Assign(bytes.GetBuffer(), bytes.GetDataLength(), KL_CHARSET_UTF8);
                else
                    text = key->ToString("");
                out.value("SecurityKey", text);
            }
        }
    }
    if (const CKLProperty* node = modified(record, "KLPC.00_0094.Channel"))
        out.value("Channel", decimalText(node->ToUShort(0)).c_str());
    out.groupEnd();
}

void CKLHBKQOSVXMLConverter::addStorageDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const
{
    Request out{stream};
    out.groupStart("STORAGEDataInfo");
    if (const CKLProperty* node = modified(record, "KLPC.00_0040_41.EnableMSNetwork"))
        out.value("MSNetwork", node->ToUInt32(0) == 1 ? "0" : "1");
    if (const CKLProperty* node = modified(record, "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute"))
        out.value("FileSharingMode", decimalText(node->ToUInt32(0)).c_str());
    out.groupEnd();
}

void CKLHBKQOSVXMLConverter::addDiagnosisDataInfoElement(CKLECMNIFInfo&, IKLStream& stream) const
{
    Request out{stream};
    out.groupStart("DIAGNOSISDataInfo");
    out.groupEnd();
}

void CKLHBKQOSVXMLConverter::addSSIDScanElement(CKLECMNIFInfo&, IKLStream& stream) const
{
    Request out{stream};
    out.groupStart("SSIDScan");
    out.value("SSIDScan", "1");
    out.groupEnd();
}

void CKLHBKQOSVXMLConverter::addAuthenticationDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const
{
    const CKLProperty* mac = record.GetConstProperty("QOSV.AUTHENTICATIONDataInfo.MACAddress");
    if (!mac)
        throw KLECM_RESULT_INTERNAL_ERROR;
    // The digest of the password and the device's MAC text is what the device checks.
    std::string input = static_cast<const char*>(record.GetPassword());
    input += static_cast<const char*>(mac->ToString(""));
    CKLMD5 digest;
    if (!digest.MakeMessageDigest(reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())))
        throw KLECM_RESULT_INTERNAL_ERROR;
    CKLString text;
    text.ByteArrayToHexString(digest.GetMessageDigest(), digest.GetMessageDigestLength(), false);
    std::fill(input.begin(), input.end(), '\0');
    Request out{stream};
    out.groupStart("AUTHENTICATIONDataInfo");
    out.value("AdminPassword", text);
    out.groupEnd();
}
