#include <netsetup/managers/CESScreenObjects.h>

#include <algorithm>
#include <string>

namespace {

const char* listTypeName(_ES_CONDITIONJUDGMENTPROCLISTTYPE type)
{
    return type == ES_CONDITIONJUDGMENTPROCLISTTYPE_OR ? "OR" : "AND";
}

const char* text(const char* name) { return name ? name : ""; }

// The one rule of events and transitions: an empty list holds; otherwise conditions run in order
// and an OR stops at the first that holds, an AND at the first that fails.
bool evaluate(const std::vector<_ES_CONDITIONJUDGMENTPROCINFO>& conditions, _ES_CONDITIONJUDGMENTPROCLISTTYPE type,
              CKLDebugLogger* logger, const char* function)
{
    bool result = false;
    for (const auto& condition : conditions) {
        bool value = false;
        try {
            value = condition.proc(*condition.manager);
        } catch (...) {
            ESWriteError(logger,
                         "ESSV308:[Error] An exception occurred during the execution of the callback function. "
                         "Cannot continue processing. Function=\"%s\". Callback Info [type=\"%s\", name=\"%s\", "
                         "NotFlag=\"%d\"].",
                         function, "PESConditionJudgmentProc", static_cast<const char*>(condition.name),
                         condition.notFlag ? 1 : 0);
            throw;
        }
        result = condition.notFlag ? !value : value;
        ESWriteProgress(logger,
                        "  # Completed:Execute ConditionJudgmentProc [name=\"%s\", NotFlag=\"%d\"]. ReturnValue=\"%d\", "
                        "Result=\"%d\".",
                        static_cast<const char*>(condition.name), condition.notFlag ? 1 : 0, value ? 1 : 0,
                        result ? 1 : 0);
        if ((result && type == ES_CONDITIONJUDGMENTPROCLISTTYPE_OR) ||
            (!result && type == ES_CONDITIONJUDGMENTPROCLISTTYPE_AND))
            break;
    }
    return result;
}

template <class List, class Proc>
void removeFirst(List& list, Proc proc)
{
    auto found = std::find_if(list.begin(), list.end(), [proc](const auto& entry) { return entry.proc == proc; });
    if (found != list.end())
        list.erase(found);
}

[[noreturn]] void invalidParameter(CKLDebugLogger* logger, const char* parameter, const char* function,
                                   const char* detail)
{
    ESWriteError(logger, "ESSV302:[Error] Parameter \"%s\" is invalid. Cannot continue processing. Function=\"%s\". %s",
                 parameter, function, detail);
    throw ES_RESULT_INVALID_PARAMETER;
}

} // namespace

// ---- transition

CESScreenTransitionInfo::CESScreenTransitionInfo(const char* name, int nextScreenID, bool excludeBaseSequenceValidation)
    : m_name(text(name)), m_nextScreenID(nextScreenID), m_excludeBaseSequenceValidation(excludeBaseSequenceValidation)
{
}

CESScreenTransitionInfo::~CESScreenTransitionInfo() { clearInstance(); }

bool CESScreenTransitionInfo::IsScreenTransition() const
{
    if (m_conditions.empty())
        return true;
    ESWriteProgress(m_logger, "+ IsScreenTransition(). ScreenTransitionInfo [name=\"%s\", type=\"%s\"].",
                    static_cast<const char*>(m_name), listTypeName(m_listType));
    const bool result =
        evaluate(m_conditions, m_listType, m_logger, "CESScreenTransitionInfo::IsScreenTransition()");
    ESWriteProgress(m_logger, "- IsScreenTransition(). Result=\"%d\".", result ? 1 : 0);
    return result;
}

void CESScreenTransitionInfo::AddScreenTransitionJudgmentProc(const char* name, PESConditionJudgmentProc proc,
                                                              bool notFlag, const IESManagerIF* manager)
{
    const char* function = "CESScreenTransitionInfo::AddScreenTransitionJudgmentProc()";
    if (!proc)
        invalidParameter(m_logger, "pScreenTransitionJudgmentProc", function,
                         (std::string("szProcName=\"") + text(name) + "\", pScreenTransitionJudgmentProc=\"NULL\".").c_str());
    if (!manager)
        invalidParameter(m_logger, "pManager", function,
                         (std::string("szProcName=\"") + text(name) + "\", pManager=\"NULL\".").c_str());
    m_conditions.push_back({text(name), proc, notFlag, manager});
}

void CESScreenTransitionInfo::RemoveScreenTransitionJudgmentProc(PESConditionJudgmentProc proc)
{
    removeFirst(m_conditions, proc);
}

void CESScreenTransitionInfo::AddOnScreenTransitionProc(const char* name, PESOnScreenTransitionProc proc,
                                                        const char* param)
{
    if (!proc)
        invalidParameter(m_logger, "pOnScreenTransitionProc", "CESScreenTransitionInfo::AddOnScreenTransitionProc()",
                         (std::string("szProcName=\"") + text(name) + "\", pOnScreenTransitionProc=\"NULL\".").c_str());
    m_procs.push_back({text(name), proc, text(param)});
}

void CESScreenTransitionInfo::RemoveOnScreenTransitionProc(PESOnScreenTransitionProc proc) { removeFirst(m_procs, proc); }

void CESScreenTransitionInfo::clearInstance()
{
    m_conditions.clear();
    m_procs.clear();
    m_name.Clear();
    m_nextScreenID = ES_INVALID_ID;
    m_listType = ES_CONDITIONJUDGMENTPROCLISTTYPE_AND;
}

// ---- event

CESScreenEvent::CESScreenEvent(const char* name, int eventID) : m_name(text(name)), m_eventID(eventID) {}

CESScreenEvent::~CESScreenEvent() { clearInstance(); }

bool CESScreenEvent::IsActiveEvent() const
{
    if (m_conditions.empty())
        return true;
    ESWriteProgress(m_logger, "+ IsActiveEvent(). ScreenEvent [id=\"%d\", name=\"%s\", type=\"%s\"].", m_eventID,
                    static_cast<const char*>(m_name), listTypeName(m_listType));
    const bool result = evaluate(m_conditions, m_listType, m_logger, "CESScreenEvent::IsActiveEvent()");
    ESWriteProgress(m_logger, "- IsActiveEvent(). Result=\"%d\".", result ? 1 : 0);
    return result;
}

void CESScreenEvent::AddActiveEventJudgmentProc(const char* name, PESConditionJudgmentProc proc, bool notFlag,
                                                const IESManagerIF* manager)
{
    const char* function = "CESScreenEvent::AddActiveEventJudgmentProc()";
    if (!proc)
        invalidParameter(m_logger, "pActiveEventJudgmentProc", function,
                         (std::string("szProcName==\"") + text(name) + "\", pActiveEventJudgmentProc=\"NULL\".").c_str());
    if (!manager)
        invalidParameter(m_logger, "pManager", function,
                         (std::string("szProcName==\"") + text(name) + "\", pManager=\"NULL\".").c_str());
    m_conditions.push_back({text(name), proc, notFlag, manager});
}

void CESScreenEvent::RemoveActiveEventJudgmentProc(PESConditionJudgmentProc proc) { removeFirst(m_conditions, proc); }

IESScreenTransitionInfoIF* CESScreenEvent::AddScreenTransitionInfo(const IESScreenTransitionInfoIF* transition)
{
    if (!transition)
        invalidParameter(m_logger, "pScreenTransitionInfo", "CESScreenEvent::AddScreenTransitionInfo()",
                         "pScreenTransitionInfo=\"NULL\".");
    auto* owned = const_cast<IESScreenTransitionInfoIF*>(transition);
    m_transitions.push_back(owned);
    return owned;
}

void CESScreenEvent::RemoveScreenTransitionInfo(const IESScreenTransitionInfoIF* transition)
{
    auto found = std::find(m_transitions.begin(), m_transitions.end(), transition);
    if (found == m_transitions.end())
        return;
    IESScreenTransitionInfoIF* owned = *found;
    m_transitions.erase(found);
    owned->Destroy();
}

void CESScreenEvent::RemoveAllScreenTransitionInfo()
{
    std::list<IESScreenTransitionInfoIF*> transitions;
    transitions.swap(m_transitions);
    for (auto* transition : transitions)
        transition->Destroy();
}

void CESScreenEvent::clearInstance()
{
    m_conditions.clear();
    RemoveAllScreenTransitionInfo();
    m_name.Clear();
    m_eventID = ES_INVALID_ID;
}

// ---- screen

CESScreenInfo::CESScreenInfo(const char* name, int screenID, int relatedStepID)
    : m_name(text(name)), m_screenID(screenID), m_relatedStepID(relatedStepID)
{
}

CESScreenInfo::~CESScreenInfo() { clearScreenInfo(); }

IESScreenEventIF* CESScreenInfo::GetScreenEvent(int eventID) const
{
    auto found = m_eventIndex.find(eventID);
    return found == m_eventIndex.end() ? nullptr : found->second;
}

IESScreenEventIF* CESScreenInfo::AddScreenEvent(const IESScreenEventIF* event)
{
    const char* function = "CESScreenInfo::AddScreenEvent()";
    if (!event)
        invalidParameter(m_logger, "pScreenEvent", function, "pScreenEvent=\"NULL\".");
    const int id = event->GetEventID();
    if (id == ES_INVALID_ID)
        invalidParameter(m_logger, "pScreenEvent", function, "pScreenEvent=\"ES_INVALID_ID\".");
    if (m_eventIndex.count(id)) {
        ESWriteError(m_logger,
                     "ESSV303:[Error] Information \"%s(%d)\" conflicts. Cannot continue processing. Function=\"%s\". "
                     "ScreenInfo [id=\"%d\", name=\"%s\"], ScreenEvent [id=\"%d\", name=\"%s\"].",
                     "EventID", id, function, m_screenID, static_cast<const char*>(m_name), id,
                     static_cast<const char*>(event->GetInstanceName()));
        throw ES_RESULT_INVALID_PARAMETER;
    }
    auto* owned = const_cast<IESScreenEventIF*>(event);
    m_events.push_back(owned);
    m_eventIndex[id] = owned;
    return owned;
}

void CESScreenInfo::RemoveScreenEvent(int eventID)
{
    auto found = m_eventIndex.find(eventID);
    if (found == m_eventIndex.end())
        return;
    IESScreenEventIF* event = found->second;
    m_eventIndex.erase(found);
    m_events.remove(event);
    event->Destroy();
}

void CESScreenInfo::RemoveAllScreenEvent()
{
    std::list<IESScreenEventIF*> events;
    events.swap(m_events);
    m_eventIndex.clear();
    for (auto* event : events)
        event->Destroy();
}

void CESScreenInfo::SetOnEnterScreenProc(const char* name, PESOnEnterScreenProc proc) { m_onEnter = {text(name), proc}; }

void CESScreenInfo::SetOnLeaveScreenProc(const char* name, PESOnLeaveScreenProc proc) { m_onLeave = {text(name), proc}; }

void CESScreenInfo::clearScreenInfo()
{
    RemoveAllScreenEvent();
    m_name.Clear();
    m_screenID = ES_INVALID_ID;
    m_onEnter = {};
    m_onLeave = {};
}
