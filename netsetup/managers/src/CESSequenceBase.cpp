#include <netsetup/managers/CESSequenceBase.h>

#include <netsetup/core/EKLException.h>

#include <algorithm>

namespace {

const char* pointerState(const void* pointer) { return pointer ? "SET" : "NULL"; }
const char* nameOf(const IESObjectIF& object, CKLString& keep)
{
    keep = object.GetInstanceName();
    return keep;
}

} // namespace

CESSequenceBase::~CESSequenceBase() { CESSequenceBase::clearInstance(); }

void CESSequenceBase::SetSequenceInfoMap(const InfoMap* map)
{
    m_infoMap.clear();
    if (map)
        m_infoMap = *map;
}

IESScreenInfoIF* CESSequenceBase::GetScreenInfo(int screenID) const
{
    auto found = m_screenTable.find(screenID);
    return found == m_screenTable.end() ? nullptr : found->second.screen;
}

IESStepInfoIF* CESSequenceBase::GetStepInfo(int stepID) const
{
    auto found = m_stepTable.find(stepID);
    return found == m_stepTable.end() ? nullptr : found->second;
}

void CESSequenceBase::clearInstance()
{
    clearSequence();
    m_name.Clear();
    m_pManager = nullptr;
    m_pProvider = nullptr;
    m_infoMap.clear();
}

void CESSequenceBase::clearSequence()
{
    removeAllStepInfo();
    removeAllScreenInfo();
    m_pStartScreenInfo = nullptr;
    m_pCurrentScreenInfo = nullptr;
}

IESStepInfoIF* CESSequenceBase::addStepInfo(int stepID, const CKLString& name)
{
    const char* function = "CESSequenceBase::addStepInfo()";
    if (stepID == ES_INVALID_ID) {
        ESWriteError(m_logger,
                     "ESSV302:[Error] Parameter \"%s\" is invalid. Cannot continue processing. Function=\"%s\". "
                     "nStepID=\"ES_INVALID_ID\".",
                     "nStepID", function);
        throw ES_RESULT_INVALID_PARAMETER;
    }
    if (m_stepTable.count(stepID)) {
        ESWriteError(m_logger, "ESSV303:[Error] Information \"%s(%d)\" conflicts. Cannot continue processing. Function=\"%s\".",
                     "StepID", stepID, function);
        throw ES_RESULT_INVALID_PARAMETER;
    }
    auto* step = new CESStepInfo(name, stepID);
    step->SetDebugLogger(m_logger);
    m_steps.push_back(step);
    m_stepTable[stepID] = step;
    return step;
}

void CESSequenceBase::removeStepInfo(int stepID)
{
    auto found = m_stepTable.find(stepID);
    if (found == m_stepTable.end())
        return;
    IESStepInfoIF* step = found->second;
    m_stepTable.erase(found);
    m_steps.remove(step);
    step->Destroy();
}

void CESSequenceBase::removeAllStepInfo()
{
    for (auto* step : m_steps)
        step->Destroy();
    m_steps.clear();
    m_stepTable.clear();
}

std::list<IESScreenInfoIF*>* CESSequenceBase::screenList(_ES_SEQUENCE_TYPE type)
{
    if (type == ES_SEQUENCE_TYPE_BASE)
        return &m_baseScreens;
    if (type == ES_SEQUENCE_TYPE_SETUP)
        return &m_setupScreens;
    return nullptr;
}

IESScreenInfoIF* CESSequenceBase::addScreenInfo(_ES_SEQUENCE_TYPE type, int screenID, const CKLString& name,
                                                int relatedStepID)
{
    const char* function = "CESSequenceBase::addScreenInfo()";
    std::list<IESScreenInfoIF*>* list = screenList(type);
    if (!list) {
        ESWriteError(m_logger,
                     "ESSV302:[Error] Parameter \"%s\" is invalid. Cannot continue processing. Function=\"%s\". "
                     "eSequenceType=\"%d\".",
                     "eSequenceType", function, static_cast<int>(type));
        throw ES_RESULT_INVALID_PARAMETER;
    }
    if (screenID == ES_INVALID_ID) {
        ESWriteError(m_logger,
                     "ESSV302:[Error] Parameter \"%s\" is invalid. Cannot continue processing. Function=\"%s\". "
                     "nScreenID=\"ES_INVALID_ID\".",
                     "nScreenID", function);
        throw ES_RESULT_INVALID_PARAMETER;
    }
    if (m_screenTable.count(screenID)) {
        ESWriteError(m_logger,
                     "ESSV303:[Error] Information \"%s(%d)\" conflicts. addScreenInfo continue processing. "
                     "Function=\"%s\". ScreenInfo [id=\"%d\", name=\"%s\"].",
                     "ScreenID", screenID, function, screenID, static_cast<const char*>(name));
        throw ES_RESULT_INVALID_PARAMETER;
    }
    auto* screen = new CESScreenInfo(name, screenID, relatedStepID);
    screen->SetDebugLogger(m_logger);
    list->push_back(screen);
    m_screenTable[screenID] = {type, screen};
    return screen;
}

void CESSequenceBase::removeScreenInfo(int screenID)
{
    auto found = m_screenTable.find(screenID);
    if (found == m_screenTable.end())
        return;
    std::list<IESScreenInfoIF*>* list = screenList(found->second.type);
    if (!list)
        return;
    IESScreenInfoIF* screen = found->second.screen;
    m_screenTable.erase(found);
    list->remove(screen);
    screen->Destroy();
}

void CESSequenceBase::removeScreenInfoList(_ES_SEQUENCE_TYPE type)
{
    std::list<IESScreenInfoIF*>* list = screenList(type);
    if (!list)
        return;
    for (auto* screen : *list) {
        m_screenTable.erase(screen->GetScreenID());
        screen->Destroy();
    }
    list->clear();
}

void CESSequenceBase::removeAllScreenInfo()
{
    removeScreenInfoList(ES_SEQUENCE_TYPE_BASE);
    removeScreenInfoList(ES_SEQUENCE_TYPE_SETUP);
    m_screenTable.clear();
}

IESScreenTransitionInfoIF* CESSequenceBase::firstApplicable(const IESScreenEventIF& event)
{
    for (auto* transition : event.GetScreenTransitionInfoList())
        if (transition && transition->IsScreenTransition())
            return transition;
    return nullptr;
}

_ES_RESULT CESSequenceBase::ResetSequence()
{
    const char* function = "CESSequenceBase::ResetSequence()";
    ESWriteProgress(m_logger, "+ ResetSequence().");
    _ES_RESULT result = ES_RESULT_FAILED;
    CKLString keep;
    try {
        if (!m_pCurrentScreenInfo || !m_pStartScreenInfo) {
            ESWriteError(m_logger,
                         "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information "
                         "is invalid. Function=\"%s\". m_pCurrentScreenInfo=\"%s\", m_pStartScreenInfo=\"%s\".",
                         function, pointerState(m_pCurrentScreenInfo), pointerState(m_pStartScreenInfo));
        } else {
            ESWriteProgress(m_logger, "  # Info:Current ScreenInfo [id=\"%d\", name=\"%s\"].",
                            m_pCurrentScreenInfo->GetScreenID(), nameOf(*m_pCurrentScreenInfo, keep));
            ESWriteProgress(m_logger, "  # Info:Start ScreenInfo [id=\"%d\", name=\"%s\"].",
                            m_pStartScreenInfo->GetScreenID(), nameOf(*m_pStartScreenInfo, keep));
            m_pCurrentScreenInfo = m_pStartScreenInfo;
            int answer = ES_INVALID_ID;
            bool failed = false;
            if (const auto* enter = m_pStartScreenInfo->GetOnEnterScreenProc()) {
                try {
                    answer = enter->proc(*m_pManager, ES_INVALID_ID, m_pStartScreenInfo->GetScreenID(), ES_INVALID_ID);
                    ESWriteProgress(m_logger,
                                    "  # Completed:Execute OnEnterScreenProc [name=\"%s\"]. Start ScreenInfo [id=\"%d\", "
                                    "name=\"%s\"].",
                                    static_cast<const char*>(enter->name), m_pStartScreenInfo->GetScreenID(),
                                    nameOf(*m_pStartScreenInfo, keep));
                } catch (...) {
                    setLastError(ES_ERROR_PROCEDURE_EXCEPTION);
                    ESWriteError(m_logger,
                                 "ESSV308:[Error] An exception occurred during the execution of the callback function. "
                                 "Cannot continue processing. Function=\"%s\". Callback Info [type=\"%s\", name=\"%s\"].",
                                 function, "PESOnEnterScreenProc", static_cast<const char*>(enter->name));
                    failed = true;
                }
            }
            if (!failed)
                result = answer != ES_INVALID_ID ? ExecuteScreenTransition(answer) : ES_RESULT_SUCCESS;
        }
    } catch (_ES_RESULT thrown) {
        result = thrown;
    } catch (EKLException* exception) {
        if (exception)
            exception->Destroy();
        result = ES_RESULT_INCONSISTENT;
    } catch (...) {
        result = ES_RESULT_FAILED;
    }
    ESWriteProgress(m_logger, "- ResetSequence().");
    return result;
}

int CESSequenceBase::GetNextScreenID(int eventID, bool)
{
    const char* function = "CESSequenceBase::GetNextScreenID()";
    ESWriteProgress(m_logger, "+ GetNextScreenID(). nEventID=\"%d\".", eventID);
    setLastError(ES_ERROR_NOT_COMPLETED);
    int result = ES_INVALID_ID;
    CKLString keep, keep2;
    try {
        IESScreenEventIF* event = nullptr;
        IESScreenTransitionInfoIF* transition = nullptr;
        if (!m_pCurrentScreenInfo || !m_pManager) {
            setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
            ESWriteError(m_logger,
                         "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information "
                         "is invalid. Function=\"%s\". m_pCurrentScreenInfo=\"%s\", m_pManager=\"%s\".",
                         function, pointerState(m_pCurrentScreenInfo), pointerState(m_pManager));
        } else if (!(event = m_pCurrentScreenInfo->GetScreenEvent(eventID))) {
            setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
            ESWriteError(m_logger,
                         "ESSV304:[Error] Information \"%s(%d)\" is not found. Cannot continue processing. "
                         "Function=\"%s\". Current ScreenInfo [id=\"%d\", name=\"%s\"].",
                         "EventID", eventID, "CESSequence::GetNextScreenID()", m_pCurrentScreenInfo->GetScreenID(),
                         nameOf(*m_pCurrentScreenInfo, keep));
        } else if (!(transition = firstApplicable(*event))) {
            setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
            ESWriteError(m_logger,
                         "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information "
                         "is invalid. Function=\"%s\". pScreenTransitionInfo=\"NULL\". Current ScreenInfo [id=\"%d\", "
                         "name=\"%s\"] -> ScreenEvent [id=\"%d\", name=\"%s\"].",
                         function, m_pCurrentScreenInfo->GetScreenID(), nameOf(*m_pCurrentScreenInfo, keep), eventID,
                         nameOf(*event, keep2));
        } else if (IESScreenInfoIF* next = GetScreenInfo(transition->GetNextScreenID()); !next) {
            setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
            ESWriteError(m_logger,
                         "ESSV304:[Error] Information \"%s(%d)\" is not found. Cannot continue processing. "
                         "Function=\"%s\". Current ScreenInfo [id=\"%d\", name=\"%s\"] -> ScreenEvent [id=\"%d\", "
                         "name=\"%s\"].",
                         "ScreenID", transition->GetNextScreenID(), "CESSequence::GetNextScreenID()",
                         m_pCurrentScreenInfo->GetScreenID(), nameOf(*m_pCurrentScreenInfo, keep), eventID,
                         nameOf(*event, keep2));
        } else {
            result = next->GetScreenID();
            setLastError(ES_ERROR_NONE);
        }
    } catch (EKLException* exception) {
        if (exception)
            exception->Destroy();
    } catch (...) {
    }
    ESWriteProgress(m_logger, "- GetNextScreenID(). ScreenID=\"%d\".", result);
    return result;
}

_ES_RESULT CESSequenceBase::ExecuteScreenTransition(int eventID)
{
    const char* function = "CESSequenceBase::ExecuteScreenTransition()";
    const char* callbackFunction = "CESSequence::ExecuteScreenTransition()";
    ESWriteProgress(m_logger, "+ ExecuteScreenTransition(). nEventID=\"%d\".", eventID);
    setLastError(ES_ERROR_NOT_COMPLETED);
    _ES_RESULT result = ES_RESULT_FAILED;
    CKLString keep, keep2, keep3;
    try {
        if (!m_pCurrentScreenInfo || !m_pManager) {
            setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
            ESWriteError(m_logger,
                         "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information "
                         "is invalid. Function=\"%s\". m_pCurrentScreenInfo=\"%s\", m_pManager=\"%s\".",
                         function, pointerState(m_pCurrentScreenInfo), pointerState(m_pManager));
            throw ES_RESULT_FAILED;
        }
        IESScreenInfoIF* work = m_pCurrentScreenInfo;
        IESScreenInfoIF* target = nullptr;
        bool chained = false;
        int id = eventID;
        // Enter procedures that answer with an event chain on; a cyclic definition would never
        // return, so a chain longer than the screens there are (plus one) fails.
        const size_t limit = m_screenTable.size() + 1;
        size_t steps = 0;
        while (!target) {
            if (++steps > limit) {
                ESWriteError(m_logger,
                             "ESSV309:[Error] The chain of screen transitions does not end. Cannot continue processing. "
                             "Function=\"%s\". Work ScreenInfo [id=\"%d\", name=\"%s\"], nEventID=\"%d\".",
                             function, work->GetScreenID(), nameOf(*work, keep), id);
                throw ES_RESULT_FAILED;
            }
            IESScreenEventIF* event = work->GetScreenEvent(id);
            if (!event) {
                setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
                ESWriteError(m_logger,
                             "ESSV304:[Error] Information \"%s(%d)\" is not found. Cannot continue processing. "
                             "Function=\"%s\". Current ScreenInfo [id=\"%d\", name=\"%s\"].",
                             "EventID", id, callbackFunction, work->GetScreenID(), nameOf(*work, keep));
                throw ES_RESULT_FAILED;
            }
            if (!event->IsActiveEvent()) {
                ESWriteError(m_logger,
                             "ESSV307:[Warning] ScreenTransitionInfo to satisfy a judgment condition was not found. "
                             "Stop screen transition. . Current ScreenInfo [id=\"%d\", name=\"%s\"] -> ScreenEvent "
                             "[id=\"%d\", name=\"%s\"]. Function=\"%s\".",
                             work->GetScreenID(), nameOf(*work, keep), id, nameOf(*event, keep2), function);
                target = work;
                break;
            }
            IESScreenTransitionInfoIF* transition = firstApplicable(*event);
            if (!transition) {
                setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
                ESWriteError(m_logger,
                             "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside "
                             "information is invalid. Function=\"%s\". pScreenTransitionInfo=\"NULL\". Current "
                             "ScreenInfo [id=\"%d\", name=\"%s\"] -> ScreenEvent [id=\"%d\", name=\"%s\"].",
                             function, work->GetScreenID(), nameOf(*work, keep), id, nameOf(*event, keep2));
                throw ES_RESULT_FAILED;
            }
            IESScreenInfoIF* next = GetScreenInfo(transition->GetNextScreenID());
            if (!next) {
                setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
                ESWriteError(m_logger,
                             "ESSV304:[Error] Information \"%s(%d)\" is not found. Cannot continue processing. "
                             "Function=\"%s\". Current ScreenInfo [id=\"%d\", name=\"%s\"] -> ScreenEvent [id=\"%d\", "
                             "name=\"%s\"].",
                             "ScreenID", transition->GetNextScreenID(), callbackFunction, work->GetScreenID(),
                             nameOf(*work, keep), id, nameOf(*event, keep2));
                throw ES_RESULT_FAILED;
            }
            ESWriteProgress(m_logger, "  # Info:Work ScreenInfo [id=\"%d\", name=\"%s\"].", work->GetScreenID(),
                            nameOf(*work, keep));
            ESWriteProgress(m_logger, "  # Info:Work ScreenEvent [id=\"%d\", name=\"%s\"].", id, nameOf(*event, keep));
            ESWriteProgress(m_logger, "  # Info:Work ScreenTransitionInfo [name=\"%s\"].", nameOf(*transition, keep));
            ESWriteProgress(m_logger, "  # Info:Next ScreenInfo [id=\"%d\", name=\"%s\"].", next->GetScreenID(),
                            nameOf(*next, keep));

            const char* procType = "PESOnLeaveScreenProc";
            CKLString procName, procParam;
            bool withParam = false;
            try {
                if (const auto* leave = work->GetOnLeaveScreenProc()) {
                    procName = leave->name;
                    leave->proc(*m_pManager, work->GetScreenID(), next->GetScreenID(), id, chained);
                    ESWriteProgress(m_logger,
                                    "  # Completed:Execute OnLeaveScreenProc [name=\"%s\"]. Work ScreenInfo [id=\"%d\", "
                                    "name=\"%s\"].",
                                    static_cast<const char*>(leave->name), work->GetScreenID(), nameOf(*work, keep));
                }
                procType = "PESOnScreenTransitionProc";
                withParam = true;
                for (const auto& entry : transition->GetOnScreenTransitionProcList()) {
                    if (!entry.proc)
                        continue;
                    procName = entry.name;
                    procParam = entry.param;
                    entry.proc(*m_pManager, work->GetScreenID(), next->GetScreenID(), id, entry.param);
                    ESWriteProgress(m_logger,
                                    "  # Completed:Execute OnScreenTransitionProc [name=\"%s\", param=\"%s\"]. Work "
                                    "ScreenInfo [id=\"%d\", name=\"%s\"] -> ScreenEvent [id=\"%d\", name=\"%s\"] -> "
                                    "ScreenTransitionInfo [name=\"%s\"].",
                                    static_cast<const char*>(entry.name), static_cast<const char*>(entry.param),
                                    work->GetScreenID(), nameOf(*work, keep), id, nameOf(*event, keep2),
                                    nameOf(*transition, keep3));
                }
                procType = "PESOnEnterScreenProc";
                withParam = false;
                const auto* enter = next->GetOnEnterScreenProc();
                if (!enter) {
                    target = next;
                    break;
                }
                procName = enter->name;
                const int answer = enter->proc(*m_pManager, next->GetScreenID(), work->GetScreenID(), id);
                ESWriteProgress(m_logger,
                                "  # Completed:Execute OnEnterScreenProc [name=\"%s\"]. Next ScreenInfo [id=\"%d\", "
                                "name=\"%s\"].",
                                static_cast<const char*>(enter->name), next->GetScreenID(), nameOf(*next, keep));
                chained = true;
                work = next;
                if (answer == ES_INVALID_ID)
                    target = next;
                else
                    id = answer;
            } catch (...) {
                setLastError(ES_ERROR_PROCEDURE_EXCEPTION);
                if (withParam)
                    ESWriteError(m_logger,
                                 "ESSV308:[Error] An exception occurred during the execution of the callback function. "
                                 "Cannot continue processing. Function=\"%s\". Callback Info [type=\"%s\", name=\"%s\", "
                                 "param=\"%s\"].",
                                 callbackFunction, procType, static_cast<const char*>(procName),
                                 static_cast<const char*>(procParam));
                else
                    ESWriteError(m_logger,
                                 "ESSV308:[Error] An exception occurred during the execution of the callback function. "
                                 "Cannot continue processing. Function=\"%s\". Callback Info [type=\"%s\", name=\"%s\"].",
                                 callbackFunction, procType, static_cast<const char*>(procName));
                throw ES_RESULT_FAILED;
            }
        }
        ESWriteProgress(m_logger,
                        "  # Completed:Screen transition. Current ScreenInfo [id=\"%d\", name=\"%s\"] -> New ScreenInfo "
                        "[id=\"%d\", name=\"%s\"].",
                        m_pCurrentScreenInfo->GetScreenID(), nameOf(*m_pCurrentScreenInfo, keep), target->GetScreenID(),
                        nameOf(*target, keep2));
        m_pCurrentScreenInfo = target;
        setLastError(ES_ERROR_NONE);
        result = ES_RESULT_SUCCESS;
    } catch (EKLException* exception) {
        if (exception)
            exception->Destroy();
        result = ES_RESULT_FAILED;
    } catch (...) {
        result = ES_RESULT_FAILED;
    }
    ESWriteProgress(m_logger, "- ExecuteScreenTransition(). Result=\"%d\".", result);
    return result;
}
