// The two setting pages: the printer's TCP/IP settings (TaskID 102) and its shared storage's access
// attribute (TaskID 103). Both store the answer as setup values when the page is left with "next".
#include <netsetup/front/KLBaseViewController.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

using platform::Notification;
using platform::Value;

namespace {

constexpr KLAddressCheckCode kAddressCheckCodes[] = {
    {5000, "-2000"}, {5001, "-2001"}, {5002, "-2002"}, {5003, "-2003"}, {5004, "-2004"}, {5005, "-2005"},
};

constexpr const char* kAutoIP = "KLPC.00_0010.NICAutoIP";
constexpr const char* kIPAddress = "KLPC.00_0010.IPAddress";
constexpr const char* kSubnetMask = "KLPC.00_0010.SubnetMask";
constexpr const char* kGateway = "KLPC.00_0010.Gateway";
constexpr const char* kAccessAttribute = "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute";

bool isAutomatic(const std::string& text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return (std::stoull(text) & 4) != 0;
}

class KLTCPIPViewController : public KLBaseViewController {
public:
    explicit KLTCPIPViewController(KLEasyNIFList& list) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", "102");
        // Posted by the search, list and polling pages after every successful get detail; heard from
        // any sender, as it may come with no object.
        m_reset = platform::NotificationCenter::defaultCenter().addObserver(
            KLTCPIPSettingsResetNotification, Value(), [this](const Notification&) { m_bIsButtonRestore = false; });
    }
    ~KLTCPIPViewController() override { platform::NotificationCenter::defaultCenter().removeObserver(m_reset); }

    void PrepareVisible() override
    {
        setupDefaultSettings();
        if (m_bIsButtonRestore) {
            m_NICAutoIP_Current = isAutomatic(GetSetupValue_NSString(kAutoIP));
            m_IPAddress_Current = GetSetupValue_NSString(kIPAddress);
            m_Subnet_Current = GetSetupValue_NSString(kSubnetMask);
            m_Gateway_Current = GetSetupValue_NSString(kGateway);
        } else {
            m_NICAutoIP_Current = m_NICAutoIP_Default;
            m_IPAddress_Current = m_IPAddress_Default;
            m_Subnet_Current = m_Subnet_Default;
            m_Gateway_Current = m_Gateway_Default;
        }
        setState("3", "0");
        auto flag = [](bool value) { return value ? "true" : "false"; };
        m_objProperty.set("RestoreTCPIPSetting", flag(m_bIsButtonRestore));
        m_objProperty.set("AutoIP_Default", flag(m_NICAutoIP_Default));
        m_objProperty.set("IPAddress_Default", m_IPAddress_Default);
        m_objProperty.set("SubnetMask_Default", m_Subnet_Default);
        m_objProperty.set("Gateway_Default", m_Gateway_Default);
        m_objProperty.set("AutoIP", flag(m_NICAutoIP_Current));
        m_objProperty.set("IPAddress", m_IPAddress_Current);
        m_objProperty.set("SubnetMask", m_Subnet_Current);
        m_objProperty.set("Gateway", m_Gateway_Current);
        KLBaseViewController::PrepareVisible();
    }
    void PrepareInvisible() override
    {
        for (const char* key : {"RestoreTCPIPSetting", "AutoIP_Default", "IPAddress_Default", "SubnetMask_Default",
                                "Gateway_Default", "AutoIP", "IPAddress", "SubnetMask", "Gateway"})
            RemovePropertyValue(key);
        setState("1", "0");
        KLBaseViewController::PrepareInvisible();
    }
    void messageFromApp(const Value& message) override
    {
        if (message.get("TaskState").toString() != "4")
            return;
        if (message.get("RestoreTCPIPSetting").toString() == "true")
            m_bIsButtonRestore = true;
        m_NICAutoIP_Current = message.get("AutoIP").toString() != "false";
        m_IPAddress_Current = message.get("IPAddress").toString();
        m_Subnet_Current = message.get("SubnetMask").toString();
        m_Gateway_Current = message.get("Gateway").toString();
    }
    bool CheckBeforeChangingWithViewState(int operation) override
    {
        if (!KLBaseViewController::CheckBeforeChangingWithViewState(operation))
            return false;
        if (operation == 2) {
            m_bIsButtonRestore = false;
            m_objNIFList.GetWispel().SetCurrentStepID(1);
            return true;
        }
        CKLHBK* facade = GetKLHBK();
        if (!facade)
            return false;
        bool changed = !(isSameSettings_Default_UI() && isSameSettings_Default_Property());
        CKLHBKNIFInfo* target = facade->GetTargetNIFInfo();
        if (!m_NICAutoIP_Current && (!target || changed || !target->IsUDPUnicast())) {
            KLHBKStringMap values;
            values[CKLString(kIPAddress)] = CKLString(m_IPAddress_Current.c_str());
            values[CKLString(kSubnetMask)] = CKLString(m_Subnet_Current.c_str());
            values[CKLString(kGateway)] = CKLString(m_Gateway_Current.c_str());
            CKLString errorKey, message;
            int detail = 0;
            if (facade->CheckSetupValues(KLHBK_SETUP_ITEM_IP, values, errorKey, message, &detail) != 0) {
                const char* code = KLTCPIPTaskResultOfDetail(detail);
                setState("-1", code);
                request_messageFromWispel();
                return false;
            }
        }
        return true;
    }
    int AcceptSettingValues(std::string& error) override
    {
        int answer = 0;
        if (!(isSameSettings_Default_UI() && isSameSettings_Default_Property())) {
            CKLHBK* facade = GetKLHBK();
            CKLString message;
            auto write = [&](const char* key, const std::string& value) {
                if (answer != 0 || !facade)
                    return;
                if (facade->SetSetupValue(key, value.c_str(), message) != 0) {
                    const char* text = static_cast<const char*>(message);
                    error = text ? text : "";
                    answer = -1;
                }
            };
            if (!facade)
                answer = -1;
            write(kAutoIP, m_NICAutoIP_Current ? "4" : "32768");
            if (!m_NICAutoIP_Current) {
                write(kIPAddress, m_IPAddress_Current);
                write(kSubnetMask, m_Subnet_Current);
                write(kGateway, m_Gateway_Current);
            }
        }
        m_objProperty.set("TaskResult", std::to_string(answer));
        return answer;
    }

private:
    void setupDefaultSettings()
    {
        m_NICAutoIP_Default = isAutomatic(GetCurrentValue_NSString(kAutoIP));
        m_IPAddress_Default = GetCurrentValue_NSString(kIPAddress);
        m_Subnet_Default = GetCurrentValue_NSString(kSubnetMask);
        m_Gateway_Default = GetCurrentValue_NSString(kGateway);
    }
    bool isSameSettings_Default_UI() const
    {
        if (m_NICAutoIP_Current != m_NICAutoIP_Default)
            return false;
        return m_NICAutoIP_Current || (m_IPAddress_Current == m_IPAddress_Default && m_Subnet_Current == m_Subnet_Default &&
                                       m_Gateway_Current == m_Gateway_Default);
    }
    bool isSameSettings_Default_Property() const
    {
        bool pending = isAutomatic(GetSetupValue_NSString(kAutoIP));
        if (pending != m_NICAutoIP_Default)
            return false;
        if (pending)
            return true;
        for (const char* key : {kIPAddress, kSubnetMask, kGateway}) {
            std::string current = GetCurrentValue_NSString(key);
            if (current.empty() || current != GetSetupValue_NSString(key))
                return false;
        }
        return true;
    }

    bool m_bIsButtonRestore = false;
    bool m_NICAutoIP_Current = true;
    std::string m_IPAddress_Current, m_Subnet_Current, m_Gateway_Current;
    bool m_NICAutoIP_Default = true;
    std::string m_IPAddress_Default, m_Subnet_Default, m_Gateway_Default;
    platform::ObserverToken m_reset;
};

class KLStrageAttributeViewController : public KLBaseViewController {
public:
    explicit KLStrageAttributeViewController(KLEasyNIFList& list) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", "103");
    }
    void PrepareVisible() override
    {
        m_mode = GetSetupValue_UInt32(kAccessAttribute) != 0 ? 1 : 0;
        m_default = m_mode;
        setState("3", "0");
        m_objProperty.set("StorageAttribute", m_mode ? "1" : "0");
        KLBaseViewController::PrepareVisible();
    }
    void PrepareInvisible() override
    {
        RemovePropertyValue("StorageAttribute");
        setState("1", "0");
        KLBaseViewController::PrepareInvisible();
    }
    void messageFromApp(const Value& message) override
    {
        if (message.get("TaskState").toString() != "4" || !message.contains("StorageAttribute"))
            return;
        Value value = message.get("StorageAttribute");
        std::string text = value.toString();
        m_mode = (value.isInteger() ? value.asInteger() != 0 : (!text.empty() && text != "0")) ? 1 : 0;
    }
    bool CheckBeforeChangingWithViewState(int operation) override
    {
        bool answer = KLBaseViewController::CheckBeforeChangingWithViewState(operation);
        if (operation == 2)
            m_objNIFList.GetWispel().SetCurrentStepID(2);
        return answer;
    }
    // A write the facade refuses keeps the page and is reported, rather than answered as done.
    int AcceptSettingValues(std::string& error) override
    {
        int answer = 0;
        if (m_mode != m_default) {
            CKLHBK* facade = GetKLHBK();
            CKLString message;
            if (!facade || facade->SetSetupValue("KLPC.00_0040_41.EnableMSNetwork", "1", message) != 0 ||
                facade->SetSetupValue(kAccessAttribute, m_mode ? "1" : "0", message) != 0) {
                const char* text = static_cast<const char*>(message);
                error = text ? text : "";
                answer = -1;
            }
        }
        m_objProperty.set("TaskResult", std::to_string(answer));
        return answer;
    }

private:
    int m_mode = 0;
    int m_default = 0;
};

} // namespace

const char* KLTCPIPTaskResultOfDetail(int detail)
{
    for (const KLAddressCheckCode& row : kAddressCheckCodes)
        if (row.detail == detail)
            return row.taskResult;
    return "-1";
}

std::unique_ptr<KLBaseViewController> KLMakeSettingPage(const std::string& className, KLEasyNIFList& list)
{
    if (className == "KLTCPIPViewController")
        return std::make_unique<KLTCPIPViewController>(list);
    if (className == "KLStrageAttributeViewController")
        return std::make_unique<KLStrageAttributeViewController>(list);
    return nullptr;
}
