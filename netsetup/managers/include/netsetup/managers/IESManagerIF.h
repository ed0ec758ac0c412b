// What the screen-sequence engine and its named procedures hold on to of the application's
// sequence manager, and the provider that binds procedure names to functions.
#pragma once

#include <netsetup/managers/ESTypes.h>

#include <map>

class IKLStream;

class IESManagerIF {
public:
    virtual ~IESManagerIF() = default;
    virtual CKLString GetClassName() const { return CKLString(); }
    virtual IESManagerIF* GetPointer() { return this; }
    // The object behind the interface, for the named procedures; null when there is none, which
    // the procedures refuse.
    virtual void* GetVoidPointer() { return nullptr; }
    virtual const IESManagerIF* GetConstPointer() const { return this; }
    virtual const void* GetConstVoidPointer() const { return nullptr; }
    // A new, unopened stream of the chosen sequence definition (named by its path), or null.
    virtual IKLStream* CreateSequenceInfoStream(const std::map<CKLString, CKLString>& info)
    {
        (void)info;
        return nullptr;
    }
};

class IESProcProviderIF {
public:
    using InfoMap = std::map<CKLString, CKLString>;
    virtual ~IESProcProviderIF() = default;
    virtual PESOnEnterScreenProc GetOnEnterScreenProc(const char* name, const IESManagerIF* manager,
                                                      const InfoMap& info) const = 0;
    virtual PESOnLeaveScreenProc GetOnLeaveScreenProc(const char* name, const IESManagerIF* manager,
                                                      const InfoMap& info) const = 0;
    virtual PESOnScreenTransitionProc GetOnScreenTransitionProc(const char* name, const IESManagerIF* manager,
                                                                const InfoMap& info) const = 0;
    virtual PESConditionJudgmentProc GetConditionJudgmentProc(const char* name, const IESManagerIF* manager,
                                                              const InfoMap& info) const = 0;
};
