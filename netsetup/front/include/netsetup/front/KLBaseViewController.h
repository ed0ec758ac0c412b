// The headless setup pages. Each page turns the showing of its page into the messages the assistant
// expects (a request to answer, a progress step, an end, the final result), starts the device
// operation of the page on the device-list model and, when that completes, records a result code
// and asks for the next page by posting KLNextViewAutoChangeNotification. Main thread only.
#pragma once

#include <netsetup/front/KLEasyNIFList.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKLHBK;

class KLBaseViewController {
public:
    explicit KLBaseViewController(KLEasyNIFList& list);
    virtual ~KLBaseViewController();
    KLBaseViewController(const KLBaseViewController&) = delete;
    KLBaseViewController& operator=(const KLBaseViewController&) = delete;

    // Makes a page by its class name; null for an unknown name.
    static std::unique_ptr<KLBaseViewController> Create(const std::string& className, KLEasyNIFList& list);

    void SetOption(const platform::Value& options);
    const platform::Value& GetOption() const { return m_objOption; }
    platform::Value GetOptionWithKey(const char* key) const { return m_objOption.get(key); }
    void SetPageID(int page) { m_ePageID = page; }
    void SetStepID(int step) { m_eStepID = step; }
    int PageID() const { return m_ePageID; }
    int StepID() const { return m_eStepID; }
    bool IsVisible() const { return m_Visible; }
    CKLHBK* GetKLHBK() const;
    bool IsSkipScanSetting() const;

    platform::Value GetPropertyValue(const char* key) const { return m_objProperty.get(key); }
    void SetPropertyValue(const platform::Value& value, const char* key);
    void RemovePropertyValue(const char* key) { m_objProperty.remove(key); }

    std::string GetCurrentValue_NSString(const char* key) const;
    std::string GetSetupValue_NSString(const char* key) const;
    std::uint32_t GetSetupValue_UInt32(const char* key) const;

    void request_messageFromWispel();
    int sendStepID();

    virtual void PrepareVisible();
    virtual void PrepareInvisible();
    virtual void messageFromApp(const platform::Value& message);
    virtual bool CheckBeforeChangingWithViewState(int operation);
    // 0 accepted; non-zero keeps the page (the text says why).
    virtual int AcceptSettingValues(std::string& error);

protected:
    using Handler = void (KLBaseViewController::*)(const platform::Notification&);
    // Observes a notification of the model (or, with `anyObject`, from any sender) while the page lives.
    void observe(const char* name, std::function<void(const platform::Notification&)> handler);
    void postNext();
    void fail(int code);
    void recordCode(int code);
    void later(std::function<void()> call);
    void setState(const char* state, const char* result);
    static int resultOf(const platform::Notification& note, int missing);

    KLEasyNIFList& m_objNIFList;
    bool m_Visible = false;
    int m_ePageID = -1;
    int m_eStepID = 0;
    platform::Value m_objOption = platform::Value::dictionary();
    platform::Value m_objProperty;
    int m_OperationPaneID = 0;

private:
    std::vector<platform::ObserverToken> m_observers;
    std::vector<platform::TimerHandle> m_later;
};

// The main page controller's page table, with the TCP/IP page's address check codes.
struct KLAddressCheckCode {
    int detail;
    const char* taskResult;
};
// 5000 to 5005 give "-2000" to "-2005"; any other detail "-1".
const char* KLTCPIPTaskResultOfDetail(int detail);
