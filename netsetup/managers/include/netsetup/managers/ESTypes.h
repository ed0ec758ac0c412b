// Types shared by the screen-sequence engine: results, the four kinds of named procedures, the
// common object interface and the engine's message helpers.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLDebugLogger;
class IESManagerIF;

// Thrown by value by the engine's steps and returned by its public operations.
enum _ES_RESULT : int {
    ES_RESULT_SUCCESS = 0,
    ES_RESULT_NOT_FOUND = 1,
    ES_RESULT_MISSING_OBJECT = 2,
    ES_RESULT_INVALID_PARAMETER = 4,
    ES_RESULT_FILE_NOT_FOUND = 12,
    ES_RESULT_INVALID_DEFINITION = 14,
    ES_RESULT_INCONSISTENT = 15,
    ES_RESULT_NO_MEMORY = 16,
    ES_RESULT_FAILED = 18,
};

constexpr int ES_INVALID_ID = -1;

enum _ES_CONDITIONJUDGMENTPROCLISTTYPE : int {
    ES_CONDITIONJUDGMENTPROCLISTTYPE_AND = 0,
    ES_CONDITIONJUDGMENTPROCLISTTYPE_OR = 1,
};

using PESConditionJudgmentProc = bool (*)(const IESManagerIF&);
using PESOnEnterScreenProc = int (*)(IESManagerIF&, int, int, int);
using PESOnLeaveScreenProc = void (*)(IESManagerIF&, int, int, int, bool);
using PESOnScreenTransitionProc = void (*)(IESManagerIF&, int, int, int, const CKLString&);

struct _ES_CONDITIONJUDGMENTPROCINFO {
    CKLString name;
    PESConditionJudgmentProc proc = nullptr;
    bool notFlag = false;
    const IESManagerIF* manager = nullptr;
};

struct _ES_ONSCREENTRANSITIONPROCINFO {
    CKLString name;
    PESOnScreenTransitionProc proc = nullptr;
    CKLString param;
};

struct _ES_ONENTERSCREENPROCINFO {
    CKLString name;
    PESOnEnterScreenProc proc = nullptr;
};

struct _ES_ONLEAVESCREENPROCINFO {
    CKLString name;
    PESOnLeaveScreenProc proc = nullptr;
};

class IESObjectIF {
public:
    virtual CKLString GetClassName() const = 0;
    virtual CKLString GetInstanceName() const = 0;
    virtual void SetInstanceName(const char* name) = 0;
    virtual void SetDebugLogger(CKLDebugLogger* logger) = 0;
    virtual void Destroy() = 0;

protected:
    virtual ~IESObjectIF() = default;
};

// Error and warning lines ("ESSV...") are written with logging switched on for the write and handed
// to the trace output; progress lines only while logging is on. Nothing without a logger.
void ESWriteError(CKLDebugLogger* logger, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ESWriteProgress(CKLDebugLogger* logger, const char* format, ...) __attribute__((format(printf, 2, 3)));
