// The run-time core of a screen sequence: the tables of steps and screens, the start and current
// screen, and the walk from screen to screen when the application fires an event. The loader
// derived from it fills the tables.
#pragma once

#include <netsetup/managers/CESScreenObjects.h>

#include <map>
#include <string>

class IESProcProviderIF;

enum _ES_SEQUENCE_TYPE : int {
    ES_SEQUENCE_TYPE_BASE = 0,
    ES_SEQUENCE_TYPE_SETUP = 1,
};

enum _ES_ERROR : int {
    ES_ERROR_NONE = 0,
    ES_ERROR_INFORMATION_NOT_FOUND = 1001,
    ES_ERROR_PROCEDURE_EXCEPTION = 1002,
    ES_ERROR_NOT_COMPLETED = 1003,
};


struct _ES_SCREEN_INFO {
    _ES_SEQUENCE_TYPE type;
    IESScreenInfoIF* screen;
};

class IESSequenceIF : public IESObjectIF {
public:
    using InfoMap = std::map<CKLString, CKLString>;

    virtual void SetSequenceManager(IESManagerIF* manager) = 0;
    virtual void SetProcProvider(IESProcProviderIF* provider) = 0;
    virtual void SetSequenceInfoMap(const InfoMap* map) = 0;
    virtual _ES_RESULT CreateBaseSequence() = 0;
    virtual _ES_RESULT ConnectSetupSequence(const char* deviceFamily) = 0;
    virtual void DisconnectSetupSequence() = 0;
    virtual _ES_RESULT ResetSequence() = 0;
    virtual int GetNextScreenID(int eventID, bool flag) = 0;
    virtual _ES_RESULT ExecuteScreenTransition(int eventID) = 0;
    virtual IESScreenInfoIF* GetCurrentScreenInfo() const = 0;
    virtual IESScreenInfoIF* GetScreenInfo(int screenID) const = 0;
    virtual IESStepInfoIF* GetStepInfo(int stepID) const = 0;
    virtual const std::list<IESStepInfoIF*>& GetStepInfoList() const = 0;
    virtual _ES_ERROR GetLastError() const = 0;
    virtual void ValidateAllSequence() = 0;
};

class CESSequenceBase : public IESSequenceIF {
public:
    CESSequenceBase() = default;
    CESSequenceBase(const CESSequenceBase&) = delete;
    CESSequenceBase& operator=(const CESSequenceBase&) = delete;
    ~CESSequenceBase() override;

    CKLString GetInstanceName() const override { return m_name; }
    void SetInstanceName(const char* name) override { m_name = name ? name : ""; }
    void SetDebugLogger(CKLDebugLogger* logger) override { m_logger = logger; }

    void SetSequenceManager(IESManagerIF* manager) override { m_pManager = manager; }
    void SetProcProvider(IESProcProviderIF* provider) override { m_pProvider = provider; }
    void SetSequenceInfoMap(const InfoMap* map) override;
    _ES_RESULT ResetSequence() override;
    int GetNextScreenID(int eventID, bool flag) override;
    _ES_RESULT ExecuteScreenTransition(int eventID) override;
    IESScreenInfoIF* GetCurrentScreenInfo() const override { return m_pCurrentScreenInfo; }
    IESScreenInfoIF* GetScreenInfo(int screenID) const override;
    IESStepInfoIF* GetStepInfo(int stepID) const override;
    const std::list<IESStepInfoIF*>& GetStepInfoList() const override { return m_steps; }
    _ES_ERROR GetLastError() const override { return m_lastError; }

protected:
    virtual void clearInstance();
    virtual void clearSequence();
    virtual IESStepInfoIF* addStepInfo(int stepID, const CKLString& name);
    virtual void removeStepInfo(int stepID);
    virtual void removeAllStepInfo();
    virtual IESScreenInfoIF* addScreenInfo(_ES_SEQUENCE_TYPE type, int screenID, const CKLString& name,
                                           int relatedStepID);
    virtual void removeScreenInfo(int screenID);
    virtual void removeScreenInfoList(_ES_SEQUENCE_TYPE type);
    virtual void removeAllScreenInfo();
    virtual void setLastError(_ES_ERROR error) { m_lastError = error; }

    CKLString m_name;
    IESManagerIF* m_pManager = nullptr;
    IESProcProviderIF* m_pProvider = nullptr;
    InfoMap m_infoMap;
    std::list<IESStepInfoIF*> m_steps;
    std::map<int, IESStepInfoIF*> m_stepTable;
    std::list<IESScreenInfoIF*> m_baseScreens;
    std::list<IESScreenInfoIF*> m_setupScreens;
    std::map<int, _ES_SCREEN_INFO> m_screenTable;
    IESScreenInfoIF* m_pStartScreenInfo = nullptr;
    IESScreenInfoIF* m_pCurrentScreenInfo = nullptr;
    _ES_ERROR m_lastError = ES_ERROR_NONE;
    CKLDebugLogger* m_logger = nullptr;

private:
    // The first transition of the event whose condition holds, or null.
    static IESScreenTransitionInfoIF* firstApplicable(const IESScreenEventIF& event);
    std::list<IESScreenInfoIF*>* screenList(_ES_SEQUENCE_TYPE type);
};
