// The pages of the setup flow: search, list, sending, reboot polling, print and scan, the end pages
// and the cableless pages. The two setting pages are in KLSettingViewControllers.cpp.
#include <netsetup/front/KLBaseViewController.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/front/KLPagewickHelper.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

using platform::Notification;
using platform::Value;

std::unique_ptr<KLBaseViewController> KLMakeSettingPage(const std::string& className, KLEasyNIFList& list);

namespace {

std::string utf8(const CKLString& text)
{
    const char* bytes = static_cast<const char*>(text);
    return bytes ? bytes : "";
}

bool hasInfo(const Notification& note)
{
    return note.userInfo.isDictionary();
}

// The search's reports carry a "Result" only when the facade refused to start it.
bool probeRefused(const Notification& note)
{
    return note.userInfo.get(PROPKEY_Result).toInteger(0) != 0;
}

class KLProbeViewController : public KLBaseViewController {
public:
    explicit KLProbeViewController(KLEasyNIFList& list) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", "101");
        observe(KLNIFListUpdatedNotification, [this](const Notification& note) { NIFListUpdated(note); });
        observe(KLGetDetailCompletedNotification, [this](const Notification& note) { GetDetailCompleted(note); });
    }
    void PrepareVisible() override
    {
        m_acted = false;
        KLBaseViewController::PrepareVisible();
        later([this] { m_objNIFList.StartProbe(KLNIFListUpdatedNotification, false, 60.0, true); });
    }

private:
    void NIFListUpdated(const Notification& note)
    {
        CKLHBK* facade = GetKLHBK();
        if (!m_Visible || !facade || m_acted)
            return;
        // A search the facade refused at once starts no timer: no report and no time-out would
        // ever follow, so the page fails now instead of waiting for ever.
        if (probeRefused(note)) {
            m_acted = true;
            m_objNIFList.StopProbe();
            fail(-1);
            postNext();
            return;
        }
        bool easy = facade->GetApplicationMode() == 0;
        if (easy && facade->IsPrinterFoundForGetDetail()) {
            m_acted = true;
            m_objNIFList.SetSelectionAtIndex(0);
            m_objNIFList.StopProbe();
            m_objNIFList.DoGetDetailRequest(false);
            return;
        }
        if (easy && facade->GetConnectionType() == 11 && m_objNIFList.Total() >= 2) {
            m_acted = true;
            m_objNIFList.StopProbe();
            fail(-3002);
            postNext();
            return;
        }
        if (m_objNIFList.IsEmpty()) {
            if (!m_objNIFList.IsProbeTimeout())
                return;
            m_acted = true;
            m_objNIFList.StopProbe();
            facade->SetProbeTimeout(true);
            recordCode(-3001);
            postNext();
            return;
        }
        // Printers found: on to the list, which asks while the search goes on.
        m_acted = true;
        postNext();
    }
    void GetDetailCompleted(const Notification& note)
    {
        if (!m_Visible)
            return;
        if (!hasInfo(note) || resultOf(note, -1) == 0) {
            platform::NotificationCenter::defaultCenter().post(KLTCPIPSettingsResetNotification,
                                                               m_objNIFList.NotificationObject());
            if (!m_objNIFList.CallDoSetAutoSSIDSettingsRequest(true, m_objOption))
                return;
        }
        fail(-1);
        postNext();
    }

    // The page has acted on a report of its search: the list timer fires with the time-out at 60 s,
    // and its report, already on its way, must neither move the flow again nor restart a request.
    bool m_acted = false;
};

class KLNIFListViewController : public KLBaseViewController {
public:
    explicit KLNIFListViewController(KLEasyNIFList& list) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", "101");
        observe(KLNIFListUpdatedNotification, [this](const Notification& note) {
            // A report already on its way when the answer was accepted must not restart the
            // search, which would drop the printer whose detail is being asked.
            if (!m_Visible || m_selection == 1)
                return;
            // Restarting a search the facade refused at once would be refused again, round after
            // round without end: the page fails instead.
            if (probeRefused(note)) {
                m_objNIFList.StopProbe();
                fail(-1);
                postNext();
                return;
            }
            selectFirst();
            ask();
        });
        observe(KLGetDetailCompletedNotification, [this](const Notification& note) { GetDetailCompleted(note); });
    }
    void PrepareVisible() override
    {
        m_selection = 0;
        selectFirst();
        m_Visible = true;
        ask();
    }
    void PrepareInvisible() override
    {
        m_objNIFList.StopProbe();
        setState("1", "0");
        RemovePropertyValue(PROPKEY_DeviceList);
        KLBaseViewController::PrepareInvisible();
    }
    void messageFromApp(const Value& message) override
    {
        if (message.get("TaskState").toString() != "4")
            return;
        m_selection = -1;
        Value mac = message.get(PROPKEY_MACAddress);
        int index = mac.isString() ? m_objNIFList.FindNIFIndexWithMACAddress(mac.asString()) : -1;
        if (index >= 0) {
            m_selection = 0;
            m_objNIFList.SetSelectionAtIndex(index);
        }
    }
    bool CheckBeforeChangingWithViewState(int operation) override
    {
        KLBaseViewController::CheckBeforeChangingWithViewState(operation);
        if (m_selection == 0)
            m_selection = 1;
        if (m_selection < 0) {
            setState("-1", "-1");
            request_messageFromWispel();
            return false;
        }
        CKLHBK* facade = GetKLHBK();
        if (!facade)
            return false;
        CKLHBKNIFInfo* target = facade->GetTargetNIFInfo();
        if (operation == 2 || facade->IsGetDetailComplete()) {
            if (operation == 1 && facade->GetApplicationMode() == 0 && target && target->IsUSBConnected()) {
                later([this] { DoCheckAutoSSIDSettings(); });
                return false;
            }
            return true;
        }
        if (target && !target->IsVersionSupported())
            return true;
        later([this] { m_objNIFList.DoGetDetailRequest(false); });
        return false;
    }

private:
    void selectFirst()
    {
        if (!m_objNIFList.HasSelection() && !m_objNIFList.IsEmpty())
            m_objNIFList.SetSelectionAtIndex(0);
    }
    void ask()
    {
        CKLHBK* facade = GetKLHBK();
        if (!facade)
            return;
        uint32_t mode = facade->GetConnectionType();
        if (m_objNIFList.Total() == 1 && (mode == 2 || mode == 3) && facade->IsMACAddressFilteringCurrent()) {
            postNext();
            return;
        }
        if (!m_objNIFList.IsProbing()) {
            m_objNIFList.StartProbe(KLNIFListUpdatedNotification, false, 0.0, false);
            return;
        }
        setState("3", "0");
        m_objProperty.set(PROPKEY_DeviceList, makeDeviceList());
        request_messageFromWispel();
    }
    Value makeDeviceList() const
    {
        Value list = Value::array();
        Value contents = m_objNIFList.Contents();
        for (std::size_t index = 0; index < contents.size(); ++index) {
            Value entry = contents.at(index);
            list.append(Value::dictionary({
                {PROPKEY_ModelName, entry.get(PROPKEY_ModelName).toString()},
                {PROPKEY_IPAddress, entry.get(PROPKEY_IPAddress).toString()},
                {"AddrValue", KLEasyNIFList::convertIPAddressToAddrValue(entry.get(PROPKEY_IPAddress).toString())},
                {PROPKEY_MACAddress, entry.get(PROPKEY_MACAddress).toString()},
                {PROPKEY_ConnectType, KLEasyNIFList::ConnectTypeText(entry)},
                {"CompleteSetting", entry.get(PROPKEY_IsUnicast).toBoolean(false) ? "true" : "false"},
            }));
        }
        return list;
    }
    void GetDetailCompleted(const Notification& note)
    {
        if (!m_Visible)
            return;
        if (!hasInfo(note) || resultOf(note, -1) == 0) {
            if (hasInfo(note))
                platform::NotificationCenter::defaultCenter().post(KLTCPIPSettingsResetNotification,
                                                                   m_objNIFList.NotificationObject());
            DoCheckAutoSSIDSettings();
            return;
        }
        fail(-1);
        postNext();
    }
    void DoCheckAutoSSIDSettings()
    {
        if (m_objNIFList.CallDoSetAutoSSIDSettingsRequest(false, m_objOption)) {
            fail(-1);
            postNext();
        }
    }

    int m_selection = 0;
};

class KLSendingViewController : public KLBaseViewController {
public:
    KLSendingViewController(KLEasyNIFList& list, const char* task) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", task);
        observe(KLSetDetailCompletedNotification, [this](const Notification& note) {
            if (!m_Visible)
                return;
            m_sending = false;
            CKLHBK* facade = GetKLHBK();
            if (hasInfo(note) && facade && facade->IsNeedUSBDiagnosis())
                m_objNIFList.GetNetworkDiagnosis();
            else
                postNext();
        });
        observe(KLGetNetworkDiagnosisCompletedNotification, [this](const Notification&) {
            if (m_Visible)
                postNext();
        });
    }
    void PrepareVisible() override
    {
        setState("2", "0");
        KLBaseViewController::PrepareVisible();
        m_sending = true;
        later([this] { m_objNIFList.SetDetail(); });
    }
    bool CheckBeforeChangingWithViewState(int operation) override
    {
        KLBaseViewController::CheckBeforeChangingWithViewState(operation);
        return !m_sending;
    }

private:
    bool m_sending = false;
};

class KLPollingViewController : public KLBaseViewController {
public:
    KLPollingViewController(KLEasyNIFList& list, const char* task) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", task);
        observe(KLRebootPollingCompletedNotification, [this](const Notification& note) { RebootPollingCompleted(note); });
        observe(KLGetDetailCompletedNotification, [this](const Notification& note) { GetDetailCompleted(note); });
        observe(KLGetNetworkDiagnosisCompletedNotification, [this](const Notification&) {
            if (m_Visible)
                postNext();
        });
    }
    void PrepareVisible() override
    {
        m_polling = true;
        setState("2", "0");
        KLBaseViewController::PrepareVisible();
        later([this] { m_objNIFList.RebootPolling(); });
    }
    bool CheckBeforeChangingWithViewState(int operation) override
    {
        KLBaseViewController::CheckBeforeChangingWithViewState(operation);
        return !m_polling;
    }

private:
    void RebootPollingCompleted(const Notification& note)
    {
        if (!m_Visible)
            return;
        m_polling = false;
        int result = hasInfo(note) ? resultOf(note, 18) : 18;
        CKLHBK* facade = GetKLHBK();
        if (hasInfo(note) && facade && facade->IsNeedUSBDiagnosis()) {
            m_objNIFList.GetNetworkDiagnosis();
            return;
        }
        if (result == 0 && facade && facade->IsAfterNetworkSetting()) {
            platform::NotificationCenter::defaultCenter().post(KLGetDetailCompletedNotification,
                                                               m_objNIFList.NotificationObject(), note.userInfo);
            return;
        }
        if (result != 0)
            fail(-1);
        postNext();
    }
    void GetDetailCompleted(const Notification& note)
    {
        if (!m_Visible)
            return;
        if (!hasInfo(note) || resultOf(note, -1) != 0) {
            fail(-1);
            postNext();
            return;
        }
        platform::NotificationCenter::defaultCenter().post(KLTCPIPSettingsResetNotification,
                                                           m_objNIFList.NotificationObject());
        postNext();
    }

    bool m_polling = false;
};

class KLPrintScanViewController : public KLBaseViewController, public KLPagewickHelperDelegate {
public:
    explicit KLPrintScanViewController(KLEasyNIFList& list) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", "205");
    }
    ~KLPrintScanViewController() override
    {
        if (KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper())
            helper->ForgetDelegate(this);
    }
    void PrepareVisible() override
    {
        setState("2", "0");
        KLBaseViewController::PrepareVisible();
        later([this] { DriverSettingRequestForMessage(); });
    }
    void DoPagewickSettingsComplete(int result) override
    {
        if (result != 0) {
            fail(-3000);
        } else {
            KLPagewickHelper::SaveMACAddres_TG(m_mac);
        }
        m_mac.clear();
        if (CKLHBK* facade = GetKLHBK())
            facade->SetDriverSettingsResult(result != 0 ? -6 : 0);
        postNext();
    }

private:
    void DriverSettingRequestForMessage()
    {
        KLPagewickHelper* helper = KLPagewickHelper::SharedPagewickHelper();
        bool skip = IsSkipScanSetting();
        std::string model;
        bool scanner = false, dummy = false;
        if (!skip && helper)
            helper->GetParameter(GetKLHBK(), &model, &m_mac, &scanner, &dummy);
        if (!helper) {
            DoPagewickSettingsComplete(1);
            return;
        }
        helper->DoPagewickSettings(this, skip, skip ? nullptr : &model, skip ? nullptr : &m_mac, scanner, dummy);
    }

    std::string m_mac;
};

class KLCompleteBaseController : public KLBaseViewController {
public:
    KLCompleteBaseController(KLEasyNIFList& list, int code) : KLBaseViewController(list), m_code(code)
    {
        m_objProperty.set("TaskID", "100");
        m_observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            KLHBKHanleTerminateCompletedNotification, list.NotificationObject(),
            [this](const Notification&) { TerminateComplete(); }));
    }
    ~KLCompleteBaseController() override
    {
        for (auto& token : m_observers)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
    void PrepareVisible() override
    {
        recordCode(m_code);
        m_mac.clear();
        if (CKLHBK* facade = GetKLHBK())
            if (CKLHBKNIFInfo* target = facade->GetTargetNIFInfo())
                m_mac = utf8(target->GetMACAddress());
        KLBaseViewController::PrepareVisible();
        postNext();
    }
    void PrepareInvisible() override { m_objNIFList.Terminate(); }

private:
    void TerminateComplete()
    {
        if (!m_Visible)
            return;
        int code = -1;
        std::string text;
        if (!m_objNIFList.GetWispel().getLastCode(code, text))
            code = -1;
        setState("2", std::to_string(code).c_str());
        if (!m_mac.empty())
            m_objProperty.set(PROPKEY_DeviceList, Value::array({Value::dictionary({{PROPKEY_MACAddress, m_mac}})}));
        if (!text.empty())
            m_objProperty.set("ErrorString", text);
        else
            m_objProperty.remove("ErrorString");
        KLBaseViewController::PrepareInvisible();
    }

    int m_code;
    std::string m_mac;
    std::vector<platform::ObserverToken> m_observers;
};

class KLCablelessOpeningViewController : public KLBaseViewController {
public:
    explicit KLCablelessOpeningViewController(KLEasyNIFList& list) : KLBaseViewController(list)
    {
        observe(KLCablelessSetupCompletedNotification, [this](const Notification& note) { CablelessSetupCompleted(note); });
    }
    void PrepareVisible() override
    {
        m_Visible = true;
        later([this] { ExecuteCablelessSetupForMessage(); });
    }

private:
    void ExecuteCablelessSetupForMessage()
    {
        if (m_objNIFList.ExecuteCablelessSetup())
            return;
        CKLHBK* facade = GetKLHBK();
        if (facade) {
            uint32_t mode = facade->GetConnectionType();
            facade->SetCablelessSetupProgressResult(1);
            if (mode == 8 || mode == 9)
                recordCode(facade->IsGuideless() ? -4 : -3);
        }
        postNext();
    }
    void CablelessSetupCompleted(const Notification& note)
    {
        if (!hasInfo(note))
            return;
        int result = resultOf(note, 16);
        if (result == 0)
            return;
        if (CKLHBK* facade = GetKLHBK())
            facade->SetCablelessSetupProgressResult(result);
        int exitCode = static_cast<int>(note.userInfo.get(PROPKEY_ExitCode).toInteger(-3));
        recordCode(exitCode == -4 || exitCode == -98 || exitCode == -99 || exitCode == -3001 ? exitCode : -3);
        postNext();
    }
};

class KLProgressViewController : public KLBaseViewController {
public:
    KLProgressViewController(KLEasyNIFList& list, const char* task) : KLBaseViewController(list)
    {
        m_objProperty.set("TaskID", task);
    }
    void PrepareVisible() override
    {
        setState("2", "0");
        KLBaseViewController::PrepareVisible();
    }
};

} // namespace

std::unique_ptr<KLBaseViewController> KLBaseViewController::Create(const std::string& name, KLEasyNIFList& list)
{
    if (name == "KLProbeViewController")
        return std::make_unique<KLProbeViewController>(list);
    if (name == "KLNIFListViewController")
        return std::make_unique<KLNIFListViewController>(list);
    if (name == "KLSending1ViewController")
        return std::make_unique<KLSendingViewController>(list, "201");
    if (name == "KLSending2ViewController")
        return std::make_unique<KLSendingViewController>(list, "203");
    if (name == "KLPolling1ViewController")
        return std::make_unique<KLPollingViewController>(list, "202");
    if (name == "KLPolling2ViewController")
        return std::make_unique<KLPollingViewController>(list, "204");
    if (name == "KLPrintScanViewController")
        return std::make_unique<KLPrintScanViewController>(list);
    if (name == "KLCompleteViewController")
        return std::make_unique<KLCompleteBaseController>(list, 0);
    if (name == "KLFailedViewController")
        return std::make_unique<KLCompleteBaseController>(list, -1);
    if (name == "KLCablelessOpeningViewController")
        return std::make_unique<KLCablelessOpeningViewController>(list);
    if (name == "KLCablelessOperationViewController")
        return std::make_unique<KLProgressViewController>(list, "201");
    if (name == "KLCablelessSendingViewController")
        return std::make_unique<KLProgressViewController>(list, "202");
    return KLMakeSettingPage(name, list);
}
