// The reboot-polling module's driver ("KLMDRebootPolling"): makes and unmakes CKLRebootPolling instance objects.
#pragma once

#include <netsetup/modules/CKLModule.h>

class CKLMDRebootPolling : public CKLModule {
protected:
    IKLModInstanceIF* onNew() override;
    void onDelete(IKLModInstanceIF* object) override;
};
