// The base of the headless pages: the page's message, its progress step and the common moves.
#include <netsetup/front/KLBaseViewController.h>

#include <netsetup/facade/CKLHBK.h>

#include <algorithm>
#include <cctype>
#include <chrono>

using platform::Value;
using namespace std::chrono_literals;

KLBaseViewController::KLBaseViewController(KLEasyNIFList& list) : m_objNIFList(list)
{
    m_objProperty = Value::dictionary({{"TaskState", "0"}});
}

KLBaseViewController::~KLBaseViewController()
{
    for (auto& token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    for (auto& timer : m_later)
        timer.cancel();
}

void KLBaseViewController::SetOption(const Value& options)
{
    if (!options.isDictionary())
        return;
    for (const std::string& key : options.keys())
        m_objOption.set(key, options.get(key));
}

CKLHBK* KLBaseViewController::GetKLHBK() const
{
    return m_objNIFList.GetKLHBK();
}

bool KLBaseViewController::IsSkipScanSetting() const
{
    std::string text = m_objOption.get("ScanSetting").toString();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "disable";
}

void KLBaseViewController::SetPropertyValue(const Value& value, const char* key)
{
    if (key && !value.isNull())
        m_objProperty.set(key, value);
}

std::string KLBaseViewController::GetCurrentValue_NSString(const char* key) const
{
    CKLHBK* facade = GetKLHBK();
    if (!facade)
        return {};
    CKLString value = facade->GetCurrentValue(key);
    const char* text = static_cast<const char*>(value);
    return text ? text : "";
}

std::string KLBaseViewController::GetSetupValue_NSString(const char* key) const
{
    CKLHBK* facade = GetKLHBK();
    if (!facade)
        return {};
    CKLString value = facade->GetSetupValue(key);
    const char* text = static_cast<const char*>(value);
    return text ? text : "";
}

std::uint32_t KLBaseViewController::GetSetupValue_UInt32(const char* key) const
{
    std::string text = GetSetupValue_NSString(key);
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return 0;
    unsigned long long value = std::stoull(text);
    return value > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(value);
}

void KLBaseViewController::request_messageFromWispel()
{
    std::string state = m_objProperty.get("TaskState").toString();
    if (state.empty() || state == "0")
        return;
    Value message = m_objProperty.deepCopy();
    CKLHBK* facade = GetKLHBK();
    message.set("ConnectionType", std::to_string(facade ? facade->GetConnectionType() : 0));
    m_objProperty.set("TaskState", "0");
    if (state == "3") {
        std::string back;
        m_objNIFList.CanDoBack(&back);
        message.set("CanDoBack", back);
    } else {
        message.remove("CanDoBack");
    }
    m_objNIFList.GetWispel().messageFromWispel(message.freeze());
}

int KLBaseViewController::sendStepID()
{
    IKLWispelIF& wispel = m_objNIFList.GetWispel();
    if (m_eStepID <= wispel.GetCurrentStepID())
        return m_eStepID;
    wispel.SetCurrentStepID(m_eStepID);
    const char* task = m_eStepID == 2 ? "101" : m_eStepID == 3 ? "102" : nullptr;
    if (!task)
        return m_eStepID;
    Value message = Value::dictionary({{"TaskID", task}, {"TaskState", "2"}, {"TaskResult", "0"}});
    Value type = m_objOption.get("ConnectionType");
    if (!type.isNull())
        message.set("ConnectionType", type.toString(std::to_string(type.toInteger(0))));
    wispel.messageFromWispel(message.freeze());
    return m_eStepID;
}

void KLBaseViewController::PrepareVisible()
{
    m_Visible = true;
    request_messageFromWispel();
}

void KLBaseViewController::PrepareInvisible()
{
    if (!m_Visible)
        return;
    m_Visible = false;
    request_messageFromWispel();
}

void KLBaseViewController::messageFromApp(const Value&) {}

bool KLBaseViewController::CheckBeforeChangingWithViewState(int operation)
{
    m_OperationPaneID = operation;
    return true;
}

int KLBaseViewController::AcceptSettingValues(std::string&)
{
    return 0;
}

void KLBaseViewController::observe(const char* name, std::function<void(const platform::Notification&)> handler)
{
    m_observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, m_objNIFList.NotificationObject(), std::move(handler)));
}

void KLBaseViewController::postNext()
{
    platform::NotificationCenter::defaultCenter().post(KLNextViewAutoChangeNotification, m_objNIFList.NotificationObject());
}

void KLBaseViewController::recordCode(int code)
{
    m_objNIFList.GetWispel().setLastCode(code, {});
}

void KLBaseViewController::fail(int code)
{
    if (CKLHBK* facade = GetKLHBK())
        facade->SetFailedSetup(static_cast<_KLHBK_RESULT>(1));
    recordCode(code);
}

void KLBaseViewController::later(std::function<void()> call)
{
    std::erase_if(m_later, [](const platform::TimerHandle& timer) { return !timer.isActive(); });
    m_later.push_back(platform::RunLoop::main().addSingleShotTimer(10ms, std::move(call)));
}

void KLBaseViewController::setState(const char* state, const char* result)
{
    m_objProperty.set("TaskState", state);
    m_objProperty.set("TaskResult", result);
}

int KLBaseViewController::resultOf(const platform::Notification& note, int missing)
{
    Value result = note.userInfo.get(PROPKEY_Result);
    return result.isInteger() ? static_cast<int>(result.asInteger()) : missing;
}
