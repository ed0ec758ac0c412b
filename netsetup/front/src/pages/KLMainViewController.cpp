// The main page controller and its operation pane.
#include <netsetup/front/KLMainViewController.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/front/KLBaseViewController.h>
#include <netsetup/front/KLEasyNIFList.h>
#include <netsetup/front/KLPagewickHelper.h>

#include <chrono>

using platform::Notification;
using platform::Value;
using namespace std::chrono_literals;

// Performs one page change: accepts the current page's values, asks the facade for the next page
// and shows it.
class KLOperationPane {
public:
    KLOperationPane(KLEasyNIFList& list, std::map<int, std::unique_ptr<KLBaseViewController>>& pages)
        : m_list(list), m_pages(pages)
    {
    }

    // -1 the current page refused its values; 0 no change (the sequence is at its end); 1 changed.
    int ChangeOperation(int operation)
    {
        CKLHBK* facade = m_list.GetKLHBK();
        if (!facade)
            return -1;
        KLBaseViewController* current = page(facade->GetCurrentPageID());
        if (current && operation == 1) {
            std::string error;
            if (current->AcceptSettingValues(error) != 0)
                return -1;
        }
        bool complete = facade->GetCompleteButtonStatus();
        if (current)
            current->PrepareInvisible();
        if (complete)
            return 0;
        int nextID = ChangedPaneID(operation);
        KLBaseViewController* next = page(nextID);
        if (!next)
            return 0;
        next->sendStepID();
        next->PrepareVisible();
        return 1;
    }

    int ChangedPaneID(int operation)
    {
        CKLHBK* facade = m_list.GetKLHBK();
        switch (operation) {
        case 1:
            return facade->DoNextPage();
        case 2:
            return facade->DoBackPage();
        case 3:
            return facade->DoChangePage();
        case 4:
            return facade->DoSetupAgainPage();
        case 5:
            return facade->DoDiagnosisPage();
        case 6:
            return facade->DoWirelessSetupPage();
        default:
            return facade->GetCurrentPageID();
        }
    }

private:
    KLBaseViewController* page(int id)
    {
        auto found = m_pages.find(id);
        return found == m_pages.end() ? nullptr : found->second.get();
    }

    KLEasyNIFList& m_list;
    std::map<int, std::unique_ptr<KLBaseViewController>>& m_pages;
};

const std::vector<KLMainViewController::PageRow>& KLMainViewController::PageTable()
{
    static const std::vector<PageRow> table = {
        {"KLProbeViewController", 1, 1},
        {"KLNIFListViewController", 2, 2},
        {"KLTCPIPViewController", 3, 3},
        {"KLStrageAttributeViewController", 4, 3},
        {"KLSending1ViewController", 5, 2},
        {"KLPolling1ViewController", 6, 2},
        {"KLSending2ViewController", 13, 3},
        {"KLPolling2ViewController", 14, 3},
        {"KLPrintScanViewController", 7, 4},
        {"KLCompleteViewController", 8, 4},
        {"KLFailedViewController", 9, 4},
        {"KLCablelessOpeningViewController", 10, 1},
        {"KLCablelessOperationViewController", 11, 1},
        {"KLCablelessSendingViewController", 12, 2},
    };
    return table;
}

KLMainViewController::KLMainViewController(IKLWispelIF& wispel) : m_Wispel(wispel) {}

KLMainViewController::~KLMainViewController()
{
    *m_alive = false;
    for (auto& timer : m_pending)
        timer.cancel();
    for (auto& token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    if (m_objNIFList)
        m_objNIFList->StopProbe();
    m_objOperationPane.reset();
    m_objViewControllers.clear();
    m_objNIFList.reset();
}

void KLMainViewController::observe(const char* name, void (KLMainViewController::*handler)(const Notification&))
{
    m_observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, m_objNIFList->NotificationObject(), [this, handler](const Notification& note) { (this->*handler)(note); }));
}

void KLMainViewController::later(std::function<void()> call)
{
    std::erase_if(m_pending, [](const platform::TimerHandle& timer) { return !timer.isActive(); });
    std::shared_ptr<bool> alive = m_alive;
    m_pending.push_back(platform::RunLoop::main().addSingleShotTimer(10ms, [alive, call = std::move(call)] {
        if (*alive)
            call();
    }));
}

Value KLMainViewController::makeOptionProperty(const Value& options)
{
    Value property = Value::dictionary();
    if (!options.isDictionary())
        return property;
    // "IsAdhoc" too: the printer's Wi-Fi settings from the options read it, and without it an ad hoc
    // network of the options was sent as an infrastructure one.
    for (const char* key : {"ConnectionType", "ModelName", "ScanSetting", "SSID", "Password", "UsbKeychainPassword", "IsAdhoc"})
        if (options.contains(key))
            property.set(key, options.get(key));
    return property;
}

int KLMainViewController::SetupWithOptions(const Value& options)
{
    auto present = [&](const char* key) { return !options.get(key).toString().empty(); };
    m_IsProbeResolveIP = present("mac") || present("mac2");
    m_objOptionProperty = makeOptionProperty(options);
    m_objNIFList = std::make_unique<KLEasyNIFList>(nullptr, m_Wispel);
    observe(KLHBKHanleInitializeCompletedNotification, &KLMainViewController::InitializeKLHBKHanleCompleted);
    observe(KLNextViewAutoChangeNotification, &KLMainViewController::NextViewAutoChanged);
    observe(KLBackViewAutoChangeNotification, &KLMainViewController::BackViewAutoChanged);
    observe(KLAdminPasswordRequestNotification, &KLMainViewController::DoAdminPassword_Request);
    observe(KLAdminPasswordCompletedNotification, &KLMainViewController::DoAdminPassword_Complete);
    observe(KLChangeWiFiFrequencyRequestNotification, &KLMainViewController::DoChangeWiFiFrequency_Request);
    observe(KLChangeWiFiFrequencyCompletedNotification, &KLMainViewController::DoChangeWiFiFrequency_Complete);
    return m_objNIFList->Startup(options);
}

void KLMainViewController::InitializeKLHBKHanleCompleted(const Notification& note)
{
    int result = static_cast<int>(note.userInfo.get(PROPKEY_Result).toInteger(16));
    if (result == 0) {
        CKLHBK* facade = GetKLHBK();
        if (facade && m_objOptionProperty.get("ModelName").toString().empty()) {
            CKLString model;
            if (facade->GetDeviceProtertyFromXML("mn", model) && model.GetLength() > 0)
                m_objOptionProperty.set("ModelName", std::string(static_cast<const char*>(model)));
        }
        if (!MakeViewControllers() || !KLPagewickHelper::SharedPagewickHelper())
            result = 16;
        else
            m_objOperationPane = std::make_unique<KLOperationPane>(*m_objNIFList, m_objViewControllers);
    }
    platform::NotificationCenter::defaultCenter().post(KLMainViewControllerSetupCompletedNotification, Value(),
                                                       Value::dictionary({{PROPKEY_Result, Value::integer(result)}}));
}

bool KLMainViewController::MakeViewControllers()
{
    m_objViewControllers.clear();
    for (const PageRow& row : PageTable()) {
        std::unique_ptr<KLBaseViewController> page = KLBaseViewController::Create(row.className, *m_objNIFList);
        if (!page)
            return false;
        page->SetOption(m_objOptionProperty);
        page->SetPageID(row.pageID);
        page->SetStepID(row.stepID);
        m_objViewControllers[row.pageID] = std::move(page);
    }
    return true;
}

void KLMainViewController::SetupCurrentSSIDDictionary()
{
    if (m_objNIFList)
        m_objNIFList->SetupCurrentSSIDDictionary();
}

void KLMainViewController::StartProbe(const std::string& notificationName)
{
    if (m_objNIFList)
        m_objNIFList->StartProbe(notificationName, m_IsProbeResolveIP, 0.0, true);
}

void KLMainViewController::StopProbe()
{
    if (m_objNIFList)
        m_objNIFList->StopProbe();
}

bool KLMainViewController::IsProbing() const
{
    return m_objNIFList && m_objNIFList->IsProbing();
}

CKLHBK* KLMainViewController::GetKLHBK() const
{
    return m_objNIFList ? m_objNIFList->GetKLHBK() : nullptr;
}

KLBaseViewController* KLMainViewController::ViewControllerForPage(int pageID) const
{
    auto found = m_objViewControllers.find(pageID);
    return found == m_objViewControllers.end() ? nullptr : found->second.get();
}

KLBaseViewController* KLMainViewController::CurrentViewController() const
{
    CKLHBK* facade = GetKLHBK();
    return facade ? ViewControllerForPage(facade->GetCurrentPageID()) : nullptr;
}

void KLMainViewController::firstPage()
{
    if (KLBaseViewController* page = CurrentViewController())
        page->PrepareVisible();
}

void KLMainViewController::messageFromApp(const Value& message)
{
    std::string task = message.get("TaskID").toString();
    if (task == "105") {
        DoChangeWiFiFrequency_Confirm(message);
        return;
    }
    if (task == "104") {
        DoAdminPassword_Confirm(message);
        return;
    }
    std::string state = message.get("TaskState").toString();
    if (state == "6") {
        ChangeOperation_Cancel();
    } else if (state == "5") {
        if (CKLHBK* facade = GetKLHBK(); facade && facade->CanGoBack())
            ChangeOperation(2);
    } else if (state == "4") {
        if (KLBaseViewController* page = CurrentViewController())
            page->messageFromApp(message);
        ChangeOperation(1);
    }
}

void KLMainViewController::ChangeOperation(int operation)
{
    if (operation < 1 || operation > 3)
        return;
    KLBaseViewController* page = CurrentViewController();
    if (page && page->CheckBeforeChangingWithViewState(operation))
        ExecuteChangeOperation(operation);
}

void KLMainViewController::ExecuteChangeOperation(int operation)
{
    if (!m_objOperationPane)
        return;
    if (m_objOperationPane->ChangeOperation(operation) < 0)
        later([this] { AbortOperationPaneChanged_Error(); });
}

void KLMainViewController::AbortOperationPaneChanged_Error()
{
    if (KLBaseViewController* page = CurrentViewController()) {
        page->SetPropertyValue(Value("-1"), "TaskState");
        page->PrepareVisible();
    }
}

void KLMainViewController::NextViewAutoChanged(const Notification&)
{
    later([this] { ExecuteChangeOperation(1); });
}

void KLMainViewController::BackViewAutoChanged(const Notification&)
{
    later([this] { ExecuteChangeOperation(2); });
}

void KLMainViewController::ChangeOperation_Cancel()
{
    if (CKLHBK* facade = GetKLHBK())
        facade->SetFailedSetup(static_cast<_KLHBK_RESULT>(1));
    if (m_objNIFList)
        m_objNIFList->ChangeWiFiFrequency(true);
    later([this] { ExecuteChangeOperation(1); });
}

void KLMainViewController::send(const char* taskID, const char* state, const char* result, const char* canDoBack)
{
    Value message = Value::dictionary({{"TaskID", taskID}, {"TaskState", state}, {"TaskResult", result}});
    Value type = m_objOptionProperty.get("ConnectionType");
    if (!type.isNull())
        message.set("ConnectionType", type.toString(std::to_string(type.toInteger(0))));
    if (canDoBack)
        message.set("CanDoBack", canDoBack);
    m_Wispel.messageFromWispel(message.freeze());
}

void KLMainViewController::DoAdminPassword_Request(const Notification& note)
{
    if (note.userInfo.get("IsShowPasswordError").toBoolean(false))
        send("104", "-1", "-1", nullptr);
    else
        send("104", "3", "0", "true");
}

void KLMainViewController::DoAdminPassword_Confirm(const Value& message)
{
    std::string state = message.get("TaskState").toString();
    if (state == "6") {
        ChangeOperation_Cancel();
    } else if (state == "5") {
        Value reply = Value::dictionary({{"TaskID", "104"}, {"TaskState", "1"}, {"TaskResult", "0"}});
        if (message.contains("ConnectionType"))
            reply.set("ConnectionType", message.get("ConnectionType").toString());
        m_Wispel.messageFromWispel(reply.freeze());
        if (m_objNIFList)
            m_objNIFList->RequestAdminPassword(nullptr);
    } else if (state == "4" && m_objNIFList) {
        std::string password = message.get("Password").toString();
        m_objNIFList->RequestAdminPassword(&password);
        std::fill(password.begin(), password.end(), '\0');
    }
}

void KLMainViewController::DoAdminPassword_Complete(const Notification&)
{
    send("105", "1", "0", nullptr);
}

void KLMainViewController::DoChangeWiFiFrequency_Request(const Notification&)
{
    send("105", "3", "0", "false");
}

void KLMainViewController::DoChangeWiFiFrequency_Confirm(const Value& message)
{
    std::string state = message.get("TaskState").toString();
    if (!m_objNIFList)
        return;
    if (state == "6")
        m_objNIFList->ChangeWiFiFrequency(true);
    else if (state == "4")
        m_objNIFList->ChangeWiFiFrequency(false);
}

void KLMainViewController::DoChangeWiFiFrequency_Complete(const Notification&)
{
    send("105", "1", "0", nullptr);
}
