// The queue of results.
#include <netsetup/modules/CKLCallbackInfoList.h>

void CKLCallbackInfoList::RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user)
{
    if (!instance && !target && !user)
        return;
    for (auto it = Iterator(); !it.IsDone();) {
        CKLCallbackInfo* info = it.Current();
        bool match = (instance && info->GetInstance() == instance) || (target && info->GetTarget() == target) ||
                     (user && info->GetCallbackParam() == user);
        if (match)
            Erase(it);
        else
            it.Next();
    }
}

CKLCallbackInfo* CKLCallbackInfoList::Pop()
{
    if (m_list.empty())
        return nullptr;
    CKLCallbackInfo* info = m_list.front();
    m_list.pop_front();
    return info;
}
