// The module controller's factories of targets, target lists, property nodes and child sets.
#include <netsetup/modules/CKLModuleController.h>

#include "KLFirstFailure.h"

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLPropertyCollection.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/CKLTargetList.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>

namespace {

// What a new-object hook makes; none without a hook, EKLMemoryAllocException when the hook makes
// none.
template <typename Hook, typename... Args> auto makeWith(Hook hook, Args... args) -> decltype(hook(args...))
{
    if (!hook)
        return nullptr;
    auto* made = hook(args...);
    if (!made)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModuleController");
    return made;
}

} // namespace

CKLTarget* CKLModuleController::newTargetFunc(CKLCMApi* api)
{
    return new CKLTarget(api);
}

CKLTargetList* CKLModuleController::newTargetListFunc(CKLCMApi* api)
{
    return new CKLTargetList(api);
}

CKLProperty* CKLModuleController::newPropertyFunc(CKLCMApi* api, CKLProperty* parent)
{
    return new CKLProperty(api, parent);
}

CKLPropertyCollection* CKLModuleController::newPropertyCollectionFunc(CKLCMApi* api, CKLProperty* owner)
{
    return new CKLPropertyCollection(api, owner);
}

void CKLModuleController::deleteTargetFunc(CKLCMApi*, CKLTarget* target) { delete target; }
void CKLModuleController::deleteTargetListFunc(CKLCMApi*, CKLTargetList* list) { delete list; }
void CKLModuleController::deletePropertyFunc(CKLCMApi*, CKLProperty* property) { delete property; }
void CKLModuleController::deletePropertyCollectionFunc(CKLCMApi*, CKLPropertyCollection* collection)
{
    delete collection;
}

CKLTarget* CKLModuleController::CreateTarget()
{
    KL_TRY
    {
        CKLTarget* target = makeWith(m_factories.newTarget, GetApi());
        if (target)
            target->SetApi(GetApi());
        return target;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::DeleteTarget(CKLTarget* target, bool keepListMembership)
{
    KL_TRY
    {
        if (!target)
            KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleController");
        {
            CKLObjectLock hold(this);
            if (hold.IsHeld())
                removeCallbackInfo(nullptr, target, nullptr);
        }
        // The list is entered outside the controller's lock: a list holds its own lock while it
        // destroys its targets, so taking it under ours could meet that order on another thread.
        if (!keepListMembership)
            if (CKLTargetList* list = target->GetTargetList())
                list->RemoveAt(target, false);
        // A stop that fails still lets the target go; the failure passes on afterwards.
        KLFirstFailure failures;
        failures.Run([&] { target->Stop(); });
        awaitDetaches(target);
        target->onDestroy();
        if (m_factories.deleteTarget)
            m_factories.deleteTarget(GetApi(), target);
        UnlockCallbackInfo(nullptr, target, nullptr);
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLTargetList* CKLModuleController::CreateTargetList()
{
    KL_TRY
    {
        return makeWith(m_factories.newTargetList, GetApi());
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::DeleteTargetList(CKLTargetList* list)
{
    KL_TRY
    {
        if (!list)
            KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleController");
        KLFirstFailure failures;
        failures.Run([&] { list->RemoveAll(); });
        list->onDestroy();
        if (m_factories.deleteTargetList)
            m_factories.deleteTargetList(GetApi(), list);
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLProperty* CKLModuleController::CreateProperty(CKLProperty* parent)
{
    KL_TRY
    {
        return makeWith(m_factories.newProperty, GetApi(), parent);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::DeleteProperty(CKLProperty* property)
{
    KL_TRY
    {
        if (!property)
            return;
        property->onDestroy();
        if (m_factories.deleteProperty)
            m_factories.deleteProperty(GetApi(), property);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLPropertyCollection* CKLModuleController::CreatePropertyCollection(CKLProperty* owner)
{
    KL_TRY
    {
        return makeWith(m_factories.newPropertyCollection, GetApi(), owner);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::DeletePropertyCollection(CKLPropertyCollection* collection)
{
    KL_TRY
    {
        if (!collection)
            return;
        collection->RemoveAll();
        collection->onDestroy();
        if (m_factories.deletePropertyCollection)
            m_factories.deletePropertyCollection(GetApi(), collection);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLProperty* CKLModuleController::CreatePropertyTree()
{
    CKLProperty* root = CreateProperty(nullptr);
    if (!root)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModuleController");
    try {
        if (CKLXmlElement* definition = m_propertyRoot ? m_propertyRoot->GetRootElement() : nullptr)
            root->AllocPropertyTree(definition);
    } catch (...) {
        root->Destroy();
        throw;
    }
    return root;
}
