// The objects of a loaded screen sequence: screens with their events, events with their condition
// lists and transitions, transitions with their conditions and procedures, and steps. Objects live
// on the heap and are released with Destroy; a screen owns its events, an event its transitions.
#pragma once

#include <netsetup/managers/ESTypes.h>

#include <list>
#include <map>
#include <vector>

class IESScreenTransitionInfoIF : public IESObjectIF {
public:
    virtual bool IsScreenTransition() const = 0;
    virtual void SetScreenTransitionJudgmentProcListType(_ES_CONDITIONJUDGMENTPROCLISTTYPE type) = 0;
    virtual void AddScreenTransitionJudgmentProc(const char* name, PESConditionJudgmentProc proc, bool notFlag,
                                                 const IESManagerIF* manager) = 0;
    virtual const std::vector<_ES_CONDITIONJUDGMENTPROCINFO>& GetScreenTransitionJudgmentProcList() const = 0;
    virtual void RemoveScreenTransitionJudgmentProc(PESConditionJudgmentProc proc) = 0;
    virtual void RemoveAllScreenTransitionJudgmentProc() = 0;
    virtual int GetNextScreenID() const = 0;
    virtual void SetNextScreenID(int id) = 0;
    virtual const std::vector<_ES_ONSCREENTRANSITIONPROCINFO>& GetOnScreenTransitionProcList() const = 0;
    virtual void AddOnScreenTransitionProc(const char* name, PESOnScreenTransitionProc proc, const char* param) = 0;
    virtual void RemoveOnScreenTransitionProc(PESOnScreenTransitionProc proc) = 0;
    virtual void RemoveAllOnScreenTransitionProc() = 0;
    virtual bool IsExcludeBaseSequenceValidation() const = 0;
    virtual void clearInstance() = 0;
};

class IESScreenEventIF : public IESObjectIF {
public:
    virtual int GetEventID() const = 0;
    virtual void SetEventID(int id) = 0;
    virtual bool IsActiveEvent() const = 0;
    virtual void SetActiveEventJudgmentProcListType(_ES_CONDITIONJUDGMENTPROCLISTTYPE type) = 0;
    virtual void AddActiveEventJudgmentProc(const char* name, PESConditionJudgmentProc proc, bool notFlag,
                                            const IESManagerIF* manager) = 0;
    virtual const std::vector<_ES_CONDITIONJUDGMENTPROCINFO>& GetActiveEventJudgmentProcList() const = 0;
    virtual void RemoveActiveEventJudgmentProc(PESConditionJudgmentProc proc) = 0;
    virtual void RemoveAllActiveEventJudgmentProc() = 0;
    virtual const std::list<IESScreenTransitionInfoIF*>& GetScreenTransitionInfoList() const = 0;
    virtual IESScreenTransitionInfoIF* AddScreenTransitionInfo(const IESScreenTransitionInfoIF* transition) = 0;
    virtual void RemoveScreenTransitionInfo(const IESScreenTransitionInfoIF* transition) = 0;
    virtual void RemoveAllScreenTransitionInfo() = 0;
    virtual void clearInstance() = 0;
};

class IESScreenInfoIF : public IESObjectIF {
public:
    virtual int GetScreenID() const = 0;
    virtual void SetScreenID(int id) = 0;
    virtual int GetRelatedStepID() const = 0;
    virtual void SetRelatedStepID(int id) = 0;
    virtual IESScreenEventIF* GetScreenEvent(int eventID) const = 0;
    virtual const std::list<IESScreenEventIF*>& GetScreenEventList() const = 0;
    virtual IESScreenEventIF* AddScreenEvent(const IESScreenEventIF* event) = 0;
    virtual void RemoveScreenEvent(int eventID) = 0;
    virtual void RemoveAllScreenEvent() = 0;
    virtual const _ES_ONENTERSCREENPROCINFO* GetOnEnterScreenProc() const = 0;
    virtual void SetOnEnterScreenProc(const char* name, PESOnEnterScreenProc proc) = 0;
    virtual const _ES_ONLEAVESCREENPROCINFO* GetOnLeaveScreenProc() const = 0;
    virtual void SetOnLeaveScreenProc(const char* name, PESOnLeaveScreenProc proc) = 0;
    virtual void clearScreenInfo() = 0;
};

class IESStepInfoIF : public IESObjectIF {
public:
    virtual int GetStepID() const = 0;
    virtual void SetStepID(int id) = 0;
    virtual void clearInstance() = 0;
};

class CESScreenTransitionInfo : public IESScreenTransitionInfoIF {
public:
    CESScreenTransitionInfo(const char* name, int nextScreenID, bool excludeBaseSequenceValidation);
    ~CESScreenTransitionInfo() override;

    CKLString GetClassName() const override { return "CESScreenTransitionInfo"; }
    CKLString GetInstanceName() const override { return m_name; }
    void SetInstanceName(const char* name) override { m_name = name ? name : ""; }
    void SetDebugLogger(CKLDebugLogger* logger) override { m_logger = logger; }
    void Destroy() override { delete this; }

    bool IsScreenTransition() const override;
    void SetScreenTransitionJudgmentProcListType(_ES_CONDITIONJUDGMENTPROCLISTTYPE type) override { m_listType = type; }
    void AddScreenTransitionJudgmentProc(const char* name, PESConditionJudgmentProc proc, bool notFlag,
                                         const IESManagerIF* manager) override;
    const std::vector<_ES_CONDITIONJUDGMENTPROCINFO>& GetScreenTransitionJudgmentProcList() const override
    {
        return m_conditions;
    }
    void RemoveScreenTransitionJudgmentProc(PESConditionJudgmentProc proc) override;
    void RemoveAllScreenTransitionJudgmentProc() override { m_conditions.clear(); }
    int GetNextScreenID() const override { return m_nextScreenID; }
    void SetNextScreenID(int id) override { m_nextScreenID = id; }
    const std::vector<_ES_ONSCREENTRANSITIONPROCINFO>& GetOnScreenTransitionProcList() const override { return m_procs; }
    void AddOnScreenTransitionProc(const char* name, PESOnScreenTransitionProc proc, const char* param) override;
    void RemoveOnScreenTransitionProc(PESOnScreenTransitionProc proc) override;
    void RemoveAllOnScreenTransitionProc() override { m_procs.clear(); }
    bool IsExcludeBaseSequenceValidation() const override { return m_excludeBaseSequenceValidation; }
    void clearInstance() override;

private:
    CKLString m_name;
    int m_nextScreenID;
    bool m_excludeBaseSequenceValidation;
    _ES_CONDITIONJUDGMENTPROCLISTTYPE m_listType = ES_CONDITIONJUDGMENTPROCLISTTYPE_AND;
    std::vector<_ES_CONDITIONJUDGMENTPROCINFO> m_conditions;
    std::vector<_ES_ONSCREENTRANSITIONPROCINFO> m_procs;
    CKLDebugLogger* m_logger = nullptr;
};

class CESScreenEvent : public IESScreenEventIF {
public:
    CESScreenEvent(const char* name, int eventID);
    ~CESScreenEvent() override;

    CKLString GetClassName() const override { return "CESScreenEvent"; }
    CKLString GetInstanceName() const override { return m_name; }
    void SetInstanceName(const char* name) override { m_name = name ? name : ""; }
    void SetDebugLogger(CKLDebugLogger* logger) override { m_logger = logger; }
    void Destroy() override { delete this; }

    int GetEventID() const override { return m_eventID; }
    void SetEventID(int id) override { m_eventID = id; }
    bool IsActiveEvent() const override;
    void SetActiveEventJudgmentProcListType(_ES_CONDITIONJUDGMENTPROCLISTTYPE type) override { m_listType = type; }
    void AddActiveEventJudgmentProc(const char* name, PESConditionJudgmentProc proc, bool notFlag,
                                    const IESManagerIF* manager) override;
    const std::vector<_ES_CONDITIONJUDGMENTPROCINFO>& GetActiveEventJudgmentProcList() const override
    {
        return m_conditions;
    }
    void RemoveActiveEventJudgmentProc(PESConditionJudgmentProc proc) override;
    void RemoveAllActiveEventJudgmentProc() override { m_conditions.clear(); }
    const std::list<IESScreenTransitionInfoIF*>& GetScreenTransitionInfoList() const override { return m_transitions; }
    IESScreenTransitionInfoIF* AddScreenTransitionInfo(const IESScreenTransitionInfoIF* transition) override;
    void RemoveScreenTransitionInfo(const IESScreenTransitionInfoIF* transition) override;
    void RemoveAllScreenTransitionInfo() override;
    void clearInstance() override;

private:
    CKLString m_name;
    int m_eventID;
    _ES_CONDITIONJUDGMENTPROCLISTTYPE m_listType = ES_CONDITIONJUDGMENTPROCLISTTYPE_AND;
    std::vector<_ES_CONDITIONJUDGMENTPROCINFO> m_conditions;
    std::list<IESScreenTransitionInfoIF*> m_transitions;
    CKLDebugLogger* m_logger = nullptr;
};

class CESScreenInfo : public IESScreenInfoIF {
public:
    CESScreenInfo(const char* name, int screenID, int relatedStepID);
    ~CESScreenInfo() override;

    CKLString GetClassName() const override { return "CESScreenInfo"; }
    CKLString GetInstanceName() const override { return m_name; }
    void SetInstanceName(const char* name) override { m_name = name ? name : ""; }
    void SetDebugLogger(CKLDebugLogger* logger) override { m_logger = logger; }
    void Destroy() override { delete this; }

    int GetScreenID() const override { return m_screenID; }
    void SetScreenID(int id) override { m_screenID = id; }
    int GetRelatedStepID() const override { return m_relatedStepID; }
    void SetRelatedStepID(int id) override { m_relatedStepID = id; }
    IESScreenEventIF* GetScreenEvent(int eventID) const override;
    const std::list<IESScreenEventIF*>& GetScreenEventList() const override { return m_events; }
    IESScreenEventIF* AddScreenEvent(const IESScreenEventIF* event) override;
    void RemoveScreenEvent(int eventID) override;
    void RemoveAllScreenEvent() override;
    const _ES_ONENTERSCREENPROCINFO* GetOnEnterScreenProc() const override { return m_onEnter.proc ? &m_onEnter : nullptr; }
    void SetOnEnterScreenProc(const char* name, PESOnEnterScreenProc proc) override;
    const _ES_ONLEAVESCREENPROCINFO* GetOnLeaveScreenProc() const override { return m_onLeave.proc ? &m_onLeave : nullptr; }
    void SetOnLeaveScreenProc(const char* name, PESOnLeaveScreenProc proc) override;
    void clearScreenInfo() override;

private:
    CKLString m_name;
    int m_screenID;
    int m_relatedStepID;
    std::list<IESScreenEventIF*> m_events;
    std::map<int, IESScreenEventIF*> m_eventIndex;
    _ES_ONENTERSCREENPROCINFO m_onEnter;
    _ES_ONLEAVESCREENPROCINFO m_onLeave;
    CKLDebugLogger* m_logger = nullptr;
};

class CESStepInfo : public IESStepInfoIF {
public:
    CESStepInfo(const char* name, int stepID) : m_name(name ? name : ""), m_stepID(stepID) {}
    ~CESStepInfo() override = default;

    CKLString GetClassName() const override { return "CESStepInfo"; }
    CKLString GetInstanceName() const override { return m_name; }
    void SetInstanceName(const char* name) override { m_name = name ? name : ""; }
    void SetDebugLogger(CKLDebugLogger* logger) override { m_logger = logger; }
    void Destroy() override { delete this; }

    int GetStepID() const override { return m_stepID; }
    void SetStepID(int id) override { m_stepID = id; }
    void clearInstance() override
    {
        m_name.Clear();
        m_stepID = ES_INVALID_ID;
    }

private:
    CKLString m_name;
    int m_stepID;
    CKLDebugLogger* m_logger = nullptr;
};
