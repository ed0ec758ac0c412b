// The configuration manager's module API.
#include <netsetup/config-manager/CKLECMApi.h>

void CKLECMApi::RemoveUserCallbackInfo(CKLTarget* target)
{
    if (!target)
        return;
    // The controller keeps a removed target marked so that late posts are dropped; a record that
    // stays alive must be heard again, and a destroyed one is dropped by its deletion anyway.
    getModuleController()->RemoveCallbackInfo(nullptr, target, nullptr);
    getModuleController()->UnlockCallbackInfo(nullptr, target, nullptr);
}
