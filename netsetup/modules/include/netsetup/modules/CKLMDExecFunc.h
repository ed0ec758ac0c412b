// The driver of the function-execution module "KLMDExecFunc": it makes one CKLExecFunc for every
// module instance of a function; all else is the base driver's.
#pragma once

#include <netsetup/modules/CKLModule.h>

class CKLMDExecFunc : public CKLModule {
public:
    CKLMDExecFunc();
    ~CKLMDExecFunc() override;

protected:
    IKLModInstanceIF* onNew() override;
    // A null object is ignored.
    void onDelete(IKLModInstanceIF* object) override;
};
