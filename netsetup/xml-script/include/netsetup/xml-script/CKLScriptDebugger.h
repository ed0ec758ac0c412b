// Process-wide hooks through which a debugger would follow script runs. Nothing in the system
// turns the switch on, so the hooks stay quiet in normal operation.
#pragma once

#include <netsetup/core/CKLVariant.h>
#include <netsetup/xml-script/CKLScrDbgFileInfo.h>

#include <map>

class CKLScript;
class IKLScriptExtendIF;

struct KLSCRDBG_DEBUG_INFO {
    CKLScript* script;
    CKLScrDbgFileInfo* fileInfo;
    const unsigned char* address;
    uint32_t lastLine;
    IKLScriptExtendIF* extension;
    std::map<CKLString, CKLVariant>* locals;
    std::map<CKLString, CKLVariant>* params;
};

// The outside debugger's three operations.
class IKLScriptDebuggerIF {
public:
    virtual ~IKLScriptDebuggerIF() = default;
    virtual void OnFileOpened(CKLScrDbgFileInfo* info) = 0;
    virtual void OnBreak(KLSCRDBG_DEBUG_INFO& info) = 0;
    virtual void OnException(EKLException* exception) = 0;
};

class CKLScriptDebugger {
public:
    static bool IsDebug();
    static CKLScrDbgFileInfo* OpenFileInfo(const char* name, IKLStream& source);
    static CKLScrDbgFileInfo* GetFileInfo(const char* name);
    static void StepCode(KLSCRDBG_DEBUG_INFO& info);
    static void OnException(EKLException* exception);

    static bool m_bDebug;
    static IKLScriptDebuggerIF* m_pDebuggerIF;
    static CKLScrDbgFileInfoCollection m_FileInfoCollection;
};
