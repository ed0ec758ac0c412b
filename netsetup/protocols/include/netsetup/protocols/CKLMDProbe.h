// The probe module's driver ("KLMDProbe"): makes and unmakes CKLProbe instance objects.
#pragma once

#include <netsetup/modules/CKLModule.h>

class CKLMDProbe : public CKLModule {
protected:
    IKLModInstanceIF* onNew() override;
    void onDelete(IKLModInstanceIF* object) override;
};
