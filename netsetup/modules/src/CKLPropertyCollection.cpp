// The child set of a property node.
#include <netsetup/modules/CKLPropertyCollection.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLProperty.h>

CKLPropertyCollection::CKLPropertyCollection(CKLCMApi* api, CKLProperty* owner) : CKLApiObject(api), m_owner(owner) {}

CKLPropertyCollection::~CKLPropertyCollection() = default;

void CKLPropertyCollection::Destroy()
{
    KL_TRY
    {
        if (CKLModuleController* controller = getModuleController()) {
            controller->DeletePropertyCollection(this);
            return;
        }
        RemoveAll();
        onDestroy();
        delete this;
    }
    KL_TRANSLATE("KLCMApi", "KLPropertyCollection")
}

CKLProperty* CKLPropertyCollection::onNew(const CKLString& key)
{
    CKLModuleController* controller = getModuleController();
    CKLProperty* property = controller ? controller->CreateProperty(m_owner) : new CKLProperty(nullptr, m_owner);
    if (property)
        property->SetName(key);
    return property;
}

void CKLPropertyCollection::onDelete(CKLProperty* property)
{
    if (property)
        property->Destroy();
}
