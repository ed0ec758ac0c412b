// A discovery's list of devices.
#include <netsetup/modules/CKLTargetList.h>

#include "KLFirstFailure.h"

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLTarget.h>

#include <algorithm>

CKLTargetList::CKLTargetList(CKLCMApi* api) : CKLApiObject(api) {}
CKLTargetList::~CKLTargetList() = default;

CKLTarget* CKLTargetList::Add(CKLTarget* target)
{
    KL_TRY
    {
        if (!target)
            return nullptr;
        // Probe threads merge into the list while others add to it.
        CKLObjectLock hold(this);
        target->setTargetList(this);
        m_targets.push_back(target);
        return target;
    }
    KL_TRANSLATE("KLTargetList", "KLTargetList")
}

void CKLTargetList::RemoveAll()
{
    KL_TRY
    {
        CKLObjectLock hold(this);
        if (!hold.IsHeld())
            return;
        std::list<CKLTarget*> taken;
        taken.swap(m_targets);
        // Every target goes even when one fails to; the first failure passes on afterwards.
        KLFirstFailure failures;
        for (CKLTarget* target : taken)
            failures.Run([&] { target->Destroy(true); });
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLTargetList", "KLTargetList")
}

void CKLTargetList::RemoveAt(CKLTarget* target, bool destroy)
{
    KL_TRY
    {
        CKLObjectLock hold(this);
        if (!hold.IsHeld())
            return;
        auto found = std::find(m_targets.begin(), m_targets.end(), target);
        if (found == m_targets.end())
            return;
        m_targets.erase(found);
        if (destroy)
            target->Destroy(true);
    }
    KL_TRANSLATE("KLTargetList", "KLTargetList")
}

CKLTarget* CKLTargetList::MargeOrAddTarget(CKLTarget* probed, bool& merged)
{
    KL_TRY
    {
        if (!probed)
            return nullptr;
        CKLObjectLock hold(this);
        if (!hold.IsHeld())
            return nullptr;
        CKLModuleController* controller = getModuleController();
        if (!controller)
            KL_THROW(EKLInvalidCallException, "KLTargetList", "KLTargetList");
        CKLMargeConditionList* conditions = controller->GetMargeConditionList();
        if (conditions->GetCount() > 0) {
            for (CKLTarget* listed : m_targets) {
                if (listed == probed)
                    continue;
                // A command running on the listed target writes its tree under the target's lock.
                CKLTargetLock device(listed);
                if (!conditions->CheckMarge(probed, listed))
                    continue;
                listed->Marge(*probed);
                merged = true;
                return listed;
            }
        }
        if (m_targets.size() >= static_cast<size_t>(kMaxProbedTargets)) {
            merged = false;
            return nullptr;
        }
        CKLTarget* added = controller->CreateTarget();
        if (!added)
            KL_THROW(EKLMemoryAllocException, "KLTargetList", "KLTargetList");
        try {
            *added = *probed;
        } catch (...) {
            controller->DeleteTarget(added, true);
            throw;
        }
        Add(added);
        merged = false;
        return added;
    }
    KL_TRANSLATE("KLTargetList", "KLTargetList")
}

int CKLTargetList::GetCount()
{
    CKLObjectLock hold(this);
    return hold.IsHeld() ? static_cast<int>(m_targets.size()) : 0;
}

void CKLTargetList::Destroy()
{
    KL_TRY
    {
        CKLModuleController* controller = getModuleController();
        if (!controller)
            KL_THROW(EKLInvalidCallException, "KLTargetList", "KLTargetList");
        controller->DeleteTargetList(this);
    }
    KL_TRANSLATE("KLTargetList", "KLTargetList")
}
