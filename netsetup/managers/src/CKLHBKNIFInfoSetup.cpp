// Device record of the facade: the setup-value tree, the send values, the data sets named for the
// configuration service, and the reworking of scan lists, SSID and gateway for the screens.
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <netsetup/config-manager/CKLECMProperty.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/modules/CKLCMApi.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {
CKLString numbered(const char* prefix, int n, const char* field)
{
    std::string text = prefix;
    text += std::to_string(n);
    text += ".";
    text += field;
    return CKLString(text.c_str());
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
}

// ---- setup tree -------------------------------------------------------------------------------

CKLProperty* CKLHBKNIFInfo::getSetupRootProperty()
{
    if (m_setupRoot)
        return m_setupRoot;
    try {
        CKLCMApi* api = GetApi();
        m_setupRoot = api ? api->getModuleController()->CreatePropertyTree() : new CKLECMProperty(nullptr, nullptr);
    } catch (...) {
        KLHBKSwallowCurrentException();
        m_setupRoot = nullptr;
    }
    return m_setupRoot;
}

CKLProperty* CKLHBKNIFInfo::getSetupProperty(const char* path, bool create)
{
    CKLProperty* root = getSetupRootProperty();
    return root ? root->PathToProperty(path, create) : nullptr;
}

const CKLProperty* CKLHBKNIFInfo::getConstSetupProperty(const char* key) const
{
    return KLHBKQuietly(static_cast<const CKLProperty*>(nullptr), [&]() -> const CKLProperty* {
        if (!m_setupRoot || !key)
            return nullptr;
        if (auto* own = dynamic_cast<const CKLECMProperty*>(m_setupRoot))
            return own->PathToConstProperty(key);
        return const_cast<CKLProperty*>(m_setupRoot)->PathToProperty(key, false);
    });
}

bool CKLHBKNIFInfo::getSetupPropertyValue(const char* path, CKLVariant& value) const
{
    return KLHBKQuietly(false, [&] {
        const CKLProperty* node = getConstSetupProperty(path);
        if (!node)
            return false;
        value.Assign(*node);
        return true;
    });
}

bool CKLHBKNIFInfo::setSetupPropertyValue(const char* path, const CKLVariant& value)
{
    return KLHBKQuietly(false, [&] {
        CKLProperty* node = getSetupProperty(path, true);
        if (!node)
            return false;
        node->CKLVariant::Assign(value);
        return true;
    });
}

CKLString CKLHBKNIFInfo::getSetupPropertyString(const char* path) const
{
    return KLHBKQuietly(CKLString(), [&] {
        const CKLProperty* node = getConstSetupProperty(path);
        return node ? node->ToString("") : CKLString();
    });
}

bool CKLHBKNIFInfo::setSetupPropertyString(const char* path, const char* text)
{
    return KLHBKQuietly(false, [&] {
        CKLProperty* node = getSetupProperty(path, true);
        if (!node)
            return false;
        node->Set(text ? text : "", KL_CHARSET_UTF8);
        return true;
    });
}

CKLString CKLHBKNIFInfo::GetSetupValue(const char* key) const
{
    if (getConstSetupProperty(key))
        return getSetupPropertyString(key);
    return GetCurrentValue(key);
}

void CKLHBKNIFInfo::ClearSetupProperty()
{
    try {
        if (m_setupRoot) {
            CKLProperty* old = m_setupRoot;
            m_setupRoot = nullptr;
            old->Destroy();
        }
    } catch (...) {
        KLHBKTranslateCurrentException("KLHBKNIFInfo", __LINE__);
    }
    getSetupRootProperty();
}

_KLHBK_RESULT CKLHBKNIFInfo::SetSetupValue(const char* key, const char* value, CKLString& message)
{
    return KLHBKResultOf([&] {
        _KLHBK_RESULT checked = CheckSetupValue(key, value, message);
        if (checked != KLHBK_RESULT_SUCCESS)
            return checked;
        return setSetupPropertyString(key, value) ? KLHBK_RESULT_SUCCESS : KLHBK_RESULT_ENGINE_ERROR;
    });
}

bool CKLHBKNIFInfo::ModifySetupValue(const char* key) const
{
    return KLHBKQuietly(false, [&] {
        if (!key)
            return false;
        const CKLProperty* setup = getConstSetupProperty(key);
        if (!setup)
            return false;
        const CKLProperty* current = GetConstProperty(key);
        if (!current)
            return true;
        if (CKLString(key) == "KLPC.00_0010.NICAutoIP")
            return ((setup->ToUShort(0) ^ current->ToUShort(0)) & 0x8007) != 0;
        return !current->Equals(*setup);
    });
}

bool CKLHBKNIFInfo::ModifySetupValues(_KLHBK_SETUP_ITEM_GROUP group) const
{
    return KLHBKQuietly(false, [&] {
        switch (group) {
        case KLHBK_SETUP_ITEM_WIRELESS_LAN: {
            if (ModifySetupValue("KLPC.00_0094.SSID") || ModifySetupValue("KLPC.00_0094.STAMode") ||
                ModifySetupValue("KLPC.00_0064.SecurityMode"))
                return true;
            int mode = GetSetupValue("KLPC.00_0064.SecurityMode").ToInt32(0);
            if (mode >= 3 && mode <= 5)
                return ModifySetupValue("KLPC.00_0065.Password");
            if (mode == 1 || mode == 2)
                return ModifySetupValue("UI.KLPC.WEPKeyInfo.WEPKey.0");
            if (mode == 254)
                return ModifySetupValue("KLPC.00_006C.SecurityPassword");
            return false;
        }
        case KLHBK_SETUP_ITEM_IP:
            if (ModifySetupValue("KLPC.00_0010.NICAutoIP"))
                return true;
            if (!(GetSetupValue("KLPC.00_0010.NICAutoIP").ToUInt32(0) & 0x8000))
                return false;
            return ModifySetupValue("KLPC.00_0010.IPAddress") || ModifySetupValue("KLPC.00_0010.SubnetMask") ||
                   ModifySetupValue("KLPC.00_0010.Gateway");
        case KLHBK_SETUP_ITEM_STORAGE:
            return ModifySetupValue("KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute");
        }
        return false;
    });
}

void CKLHBKNIFInfo::DeleteSetupValue(const char* key)
{
    try {
        // Parents left empty go too. A tree made by another module API than the configuration
        // manager's has nodes of the framework's own kind, which the same walk serves.
        CKLProperty* root = getSetupRootProperty();
        if (!root || !key)
            return;
        if (auto* own = dynamic_cast<CKLECMProperty*>(root))
            own->RemoveProperty(key, true);
        else
            CKLECMProperty::RemovePropertyBelow(*root, key, true);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CKLHBKNIFInfo::DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group)
{
    static const std::vector<const char*> ip = {"KLPC.00_0010.EnableIP", "KLPC.00_0010.NICAutoIP",
                                                "KLPC.00_0010.IPAddress", "KLPC.00_0010.SubnetMask",
                                                "KLPC.00_0010.Gateway"};
    static const std::vector<const char*> wlan = {"KLPC.00_0094.SSID",           "KLPC.00_0094.STAMode",
                                                  "KLPC.00_0064.SecurityMode",   "UI.KLPC.WEPKeyInfo.WEPKey.0",
                                                  "KLPC.00_0065.Password",       "KLPC.00_006C.SecurityPassword"};
    static const std::vector<const char*> storage = {"KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute",
                                                     "KLPC.05_0013.ShaerdStorageNum.1.AccessAttribute"};
    const std::vector<const char*>* keys = group == KLHBK_SETUP_ITEM_IP             ? &ip
                                           : group == KLHBK_SETUP_ITEM_WIRELESS_LAN ? &wlan
                                           : group == KLHBK_SETUP_ITEM_STORAGE      ? &storage
                                                                                    : nullptr;
    if (keys)
        for (const char* key : *keys)
            DeleteSetupValue(key);
}

// ---- send values -------------------------------------------------------------------------------

_KLHBK_RESULT CKLHBKNIFInfo::MakeSetupData(uint32_t areas)
{
    return KLHBKResultOf([&] {
        auto send = [&](std::initializer_list<const char*> keys) {
            for (const char* key : keys)
                makeSendProperty(key);
        };
        if (areas & 1)
            send({"KLPC.00_0069.EnableWirelessLAN"});
        if (areas & 2)
            send({"KLPC.00_0094.802_11Mode", "KLPC.00_0094.STAMode", "KLPC.00_0094.SSID", "KLPC.00_0094.Channel",
                  "KLPC.00_0096.Bandwidth"});
        if (areas & 4)
            send({"KLPC.WEPKeyInfo.SetupWEPKey", "KLPC.WEPKeyInfo.SetupCount", "KLPC.WEPKeyInfo.WEPKeyLength",
                  "KLPC.WEPKeyInfo.WEPKey.0"});
        if (areas & 8)
            send({"KLPC.00_0065.PasswordLength", "KLPC.00_0065.Password"});
        if (areas & 16)
            send({"KLPC.00_006C.SecurityPassword"});
        if (areas & (16 | 2 | 4 | 8))
            send({"KLPC.00_0064.AuthenticationAlgorithm", "KLPC.00_0064.SecurityMode", "KLPC.00_0064.DefaultWEPKey"});
        if (areas & 32)
            send({"KLPC.00_0010.EnableIP", "KLPC.00_0010.NICAutoIP", "KLPC.00_0010.IPAddress",
                  "KLPC.00_0010.SubnetMask", "KLPC.00_0010.Gateway"});
        if (areas & 64)
            send({"KLPC.05_0013.EnableShared", "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute"});
        if (areas & 128)
            send({"KLPC.01_0001.PrinterService"});
        return KLHBK_RESULT_SUCCESS;
    });
}

void CKLHBKNIFInfo::makeSendProperty(const char* key)
{
    CKLProperty* node = GetProperty(key, true);
    if (!node)
        throw KLHBK_RESULT_ENGINE_ERROR;
    const CKLString name(key);
    const CKLProperty* setup = getConstSetupProperty(key);
    CKLString setupText = setup ? setup->ToString("") : CKLString();
    CKLString wepKey = getSetupPropertyString("UI.KLPC.WEPKeyInfo.WEPKey.0");
    auto u8 = [](CKLProperty* target, unsigned value) { target->Set(static_cast<unsigned char>(value)); };
    auto u16 = [](CKLProperty* target, unsigned value) { target->Set(static_cast<unsigned short>(value)); };
    auto bytes = [](CKLProperty* target, const CKLString& text) {
        std::vector<unsigned char> data(text.GetLength());
        for (int k = 0; k < text.GetLength(); ++k)
            data[k] = static_cast<unsigned char>(text[k]);
        target->Set(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()));
    };
    if (name == "KLPC.00_0069.EnableWirelessLAN" || name == "KLPC.00_0094.STAMode") {
        if (setup)
            u8(node, setup->ToByte(0));
    } else if (name == "KLPC.00_0094.802_11Mode" || name == "KLPC.00_0064.DefaultWEPKey") {
        u8(node, 0);
    } else if (name == "KLPC.00_0094.SSID") {
        if (setup)
            node->Set(setupText, KL_CHARSET_UTF8);
    } else if (name == "KLPC.00_0094.Channel") {
        u16(node, 11);
    } else if (name == "KLPC.00_0096.Bandwidth" || name == "KLPC.WEPKeyInfo.SetupWEPKey" ||
               name == "KLPC.WEPKeyInfo.SetupCount") {
        u16(node, 1);
    } else if (name == "KLPC.WEPKeyInfo.WEPKeyLength") {
        int length = wepKey.GetLength();
        if (length == 5 || length == 10)
            u8(node, 5);
        else if (length == 13 || length == 26)
            u8(node, 13);
        else
            throw KLHBK_RESULT_ENGINE_ERROR;
    } else if (name == "KLPC.WEPKeyInfo.WEPKey.0") {
        int length = wepKey.GetLength();
        if (length == 5 || length == 13) {
            bytes(node, wepKey);
        } else if (length == 10 || length == 26) {
            unsigned char decoded[13];
            for (int k = 0; k < length; ++k)
                if (!isHexDigit(wepKey[k]))
                    throw KLHBK_RESULT_ENGINE_ERROR;
            if (wepKey.HexStringToByteArray(decoded, length / 2) != length / 2)
                throw KLHBK_RESULT_ENGINE_ERROR;
            node->Set(decoded, length / 2);
        } else {
            throw KLHBK_RESULT_ENGINE_ERROR;
        }
    } else if (name == "KLPC.00_0065.PasswordLength") {
    } else if (name == "KLPC.00_0065.Password") {
        node = GetProperty("KLPC.00_006C.SecurityPassword", true);
        if (!node)
            throw KLHBK_RESULT_ENGINE_ERROR;
        if (setup)
            bytes(node, setupText);
    } else if (name == "KLPC.00_006C.SecurityPassword") {
        if (setup)
            bytes(node, setupText);
    } else if (name == "KLPC.00_0064.AuthenticationAlgorithm") {
        u8(node, 4);
    } else if (name == "KLPC.00_0064.SecurityMode") {
        unsigned mode = static_cast<unsigned char>(setupText.ToInt32(0));
        if (mode >= 3 && mode <= 5) {
            mode = 254;
        } else if (mode == 1 || mode == 2) {
            int length = wepKey.GetLength();
            if (length == 5 || length == 10)
                mode = 1;
            else if (length == 13 || length == 26)
                mode = 2;
            else
                throw KLHBK_RESULT_ENGINE_ERROR;
        }
        u8(node, mode);
    } else if (name == "KLPC.00_0010.EnableIP" || name == "KLPC.05_0013.EnableShared" ||
               name == "KLPC.01_0001.PrinterService") {
        u8(node, 1);
    } else if (name == "KLPC.00_0010.NICAutoIP") {
        if (setup) {
            int32_t value = setup->ToInt32(0);
            if (!(value & 0x8000))
                value = GetCurrentValue("KLPC.00_0010.NICSupportIP").ToInt32(0) & 0x17;
            node->Set(static_cast<unsigned int>(value));
        }
    } else if (name == "KLPC.00_0010.IPAddress" || name == "KLPC.00_0010.SubnetMask" ||
               name == "KLPC.00_0010.Gateway") {
        if (setup)
            node->Set(setup->ToIPv4Address("0.0.0.0"));
    } else if (name == "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute") {
        if (setup) {
            u8(node, setup->ToByte(0));
            if (GetCurrentValue("KLPC.05_0013.ShaerdStorageNum").ToInt32(0) & ~1) {
                CKLProperty* second = GetProperty("KLPC.05_0013.ShaerdStorageNum.1.AccessAttribute", true);
                if (!second)
                    throw KLHBK_RESULT_ENGINE_ERROR;
                u8(second, setup->ToByte(0));
                second->SetModify(true);
            }
        }
    } else {
        throw KLHBK_RESULT_ENGINE_ERROR;
    }
    node->SetModify(true);
}

_KLHBK_RESULT CKLHBKNIFInfo::MakeSSIDListRefreshCommandForKLPC()
{
    return KLHBKResultOf([&] {
        CKLProperty* node = GetProperty("KLPC.00_005A.SSIDListRefresh", true);
        if (!node)
            throw KLHBK_RESULT_ENGINE_ERROR;
        node->Set(static_cast<unsigned char>(1));
        node->SetModify(true);
        return KLHBK_RESULT_SUCCESS;
    });
}

void CKLHBKNIFInfo::MakeQOSVDataSetList(std::list<CKLString>& names, _KLECM_CONNECT_TYPE type,
                                        _KLECM_COMMAND command) const
{
    names.clear();
    if (type != KLECM_CONNECT_USB_QOSV)
        return;
    switch (command) {
    case KLECM_COMMAND_GET_LIST_INFO:
        names.push_back("NWDataInfo");
        break;
    case KLECM_COMMAND_GET_DETAIL:
        names.push_back("NWDataInfo");
        if (IsWirelessLANSupport())
            names.push_back("WLANDataInfo");
        if (IsStorageSupport())
            names.push_back("STORAGEDataInfo");
        break;
    case KLECM_COMMAND_REFRESH_SSID_LIST:
        if (IsWirelessLANSupport())
            names.push_back("SSIDScan");
        break;
    case KLECM_COMMAND_GET_WIRELESS_LAN_INFO:
        if (IsWirelessLANSupport())
            names.push_back("SSIDList");
        break;
    case KLECM_COMMAND_CHECK_PASSWORD:
        names.push_back("AUTHENTICATIONDataInfo");
        break;
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS:
        names.push_back("DIAGNOSISDataInfo");
        break;
    default:
        break;
    }
}

// ---- screen tables, SSID and gateway -----------------------------------------------------------

namespace {
struct SSIDEntry {
    CKLString name, display, option;
    uint32_t channel, security, signal;
};
}

void CKLHBKNIFInfo::optimizeKind(bool infra)
{
    const char* countKey = infra ? "KLPC.00_0056.ESSIDCount" : "KLPC.00_0058.IBSSIDCount";
    const char* first = infra ? "KLPC.00_0056.ESSID." : "KLPC.00_0058.IBSSID.";
    const char* second = infra ? "KLPC.00_0057.ESSID." : "KLPC.00_0059.IBSSID.";
    const char* nameField = infra ? "ESSIDName" : "IBSSIDName";
    const char* optionField = infra ? "ESSIDOption" : "IBSSIDOption";
    uint32_t mask = GetCurrentValue(infra ? "KLPC.00_0064.SupportSecurity" : "KLPC.00_0064.AdhocSupportSecurity")
                        .ToInt32(0);
    int group = GetCurrentValue("KLPC.SSIDTable.CountMax").ToInt32(0);
    if (group < 7)
        group = 7;
    int count = GetCurrentValue(countKey).ToInt32(0);
    auto passes = [&](uint32_t type) {
        if (!infra)
            return type == 1 || (type <= 4 && (mask & 3));
        switch (type) {
        case 0: return (mask & 0x4000) != 0;
        case 1: return true;
        case 2: case 3: case 4: return (mask & 3) != 0;
        case 5: return (mask & 4) != 0;
        case 6: return (mask & 8) != 0;
        case 9: return (mask & 0x10) != 0;
        default: return false;
        }
    };
    // One pass: an index of the kept names tells a repeat at once, and the device cannot make the
    // pass longer than the cap whatever count it reports.
    std::vector<SSIDEntry> kept;
    std::unordered_map<std::string, std::vector<size_t>> byName;
    for (int n = 0; n < count && n < kMaxSSIDEntries; ++n) {
        const char* prefix = n < group ? first : second;
        int at = n < group ? n : n - group;
        auto field = [&](const char* name) { return GetCurrentValue(numbered(prefix, at, name)); };
        SSIDEntry entry{field(nameField),
                        field("DisplayString"),
                        field(optionField),
                        static_cast<uint32_t>(field("ChannelNum").ToInt32(0)),
                        static_cast<uint32_t>(field("SecurityType").ToInt32(0)),
                        static_cast<uint32_t>(field("SignalLevel").ToInt32(0))};
        if (!passes(entry.security))
            continue;
        auto& same = byName[std::string(static_cast<const char*>(entry.name))];
        bool repeat = false;
        for (size_t index : same) {
            uint32_t other = kept[index].security;
            if (other == entry.security || (other >= 2 && other <= 4 && entry.security >= 2 && entry.security <= 4))
                repeat = true;
        }
        if (repeat)
            continue;
        same.push_back(kept.size());
        kept.push_back(entry);
    }
    auto setU32 = [&](const CKLString& key, uint32_t value) {
        if (CKLProperty* node = GetProperty(key, true))
            node->Set(static_cast<unsigned int>(value));
    };
    auto setText = [&](const CKLString& key, const CKLString& value) {
        if (CKLProperty* node = GetProperty(key, true))
            node->Set(value, KL_CHARSET_UTF8);
    };
    setU32(infra ? "UI.KLPC.00_0056.ESSIDCount" : "UI.KLPC.00_0058.IBSSIDCount", static_cast<uint32_t>(kept.size()));
    setU32(infra ? "UI.KLPC.00_0057.ESSIDCount" : "UI.KLPC.00_0059.IBSSIDCount", static_cast<uint32_t>(kept.size()));
    const char* uiFirst = infra ? "UI.KLPC.00_0056.ESSID." : "UI.KLPC.00_0058.IBSSID.";
    const char* uiSecond = infra ? "UI.KLPC.00_0057.ESSID." : "UI.KLPC.00_0059.IBSSID.";
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
        const char* prefix = i < group ? uiFirst : uiSecond;
        int at = i < group ? i : i - group;
        const SSIDEntry& entry = kept[i];
        setText(numbered(prefix, at, nameField), entry.name);
        setText(numbered(prefix, at, "DisplayString"), entry.display);
        setU32(numbered(prefix, at, "ChannelNum"), entry.channel);
        setU32(numbered(prefix, at, "SecurityType"), entry.security);
        setU32(numbered(prefix, at, "SignalLevel"), entry.signal);
        setText(numbered(prefix, at, optionField), entry.option);
    }
}

_KLHBK_RESULT CKLHBKNIFInfo::CreateOptimizeSSIDList()
{
    return KLHBKResultOf([&] {
        if (!IsWirelessLANSupport() || !IsWirelessLANType2Support())
            return KLHBK_RESULT_SUCCESS;
        optimizeKind(true);
        optimizeKind(false);
        return KLHBK_RESULT_SUCCESS;
    });
}

_KLHBK_RESULT CKLHBKNIFInfo::ConvertCurrentSSID()
{
    return KLHBKResultOf([&] {
        if (!IsWirelessLANSupport() || !IsWirelessLANType2Support())
            return KLHBK_RESULT_SUCCESS;
        CKLProperty* current = GetProperty("KLPC.00_0093.SSID", true);
        if (!current)
            throw KLHBK_RESULT_ENGINE_ERROR;
        CKLString text = current->ToString("");
        bool changed = false;
        if (text.GetLength() == 0) {
            const CKLProperty* configured = GetConstProperty("KLPC.00_0094.SSID");
            if (!configured)
                throw KLHBK_RESULT_ENGINE_ERROR;
            text = configured->ToString("");
            changed = true;
        }
        if (text.GetLength() == 0) {
            current->Set("?", KL_CHARSET_UTF8);
            return KLHBK_RESULT_SUCCESS;
        }
        std::string copy;
        for (int k = 0; k < text.GetLength() && k < 32; ++k) {
            auto c = static_cast<signed char>(text[k]);
            if (c < 0x20 || c == 0x7F) {
                copy += '?';
                changed = true;
            } else {
                copy += static_cast<char>(c);
            }
        }
        if (changed)
            current->Set(copy.c_str(), KL_CHARSET_UTF8);
        return KLHBK_RESULT_SUCCESS;
    });
}

_KLHBK_RESULT CKLHBKNIFInfo::ConvertDefaultGateway()
{
    return KLHBKResultOf([&] {
        if (!IsAutoIPAddressSetup())
            return KLHBK_RESULT_SUCCESS;
        CKLProperty* gateway = GetProperty("KLPC.00_0010.Gateway", false);
        if (!gateway)
            throw KLHBK_RESULT_ENGINE_ERROR;
        if (gateway->ToIPv4Address("0.0.0.0").GetAddress() == "255.255.255.255")
            gateway->Set(CKLSocketAddress(KL_PROTOCOL_UDP, "0.0.0.0", 0));
        return KLHBK_RESULT_SUCCESS;
    });
}
