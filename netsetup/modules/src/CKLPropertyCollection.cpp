// The child set of a property node.
#include <netsetup/modules/CKLPropertyCollection.h>

#include <netsetup/modules/CKLModuleController.h>

CKLPropertyCollection::CKLPropertyCollection(CKLCMApi* api, CKLProperty* owner) : CKLApiObject(api), m_owner(owner) {}

CKLPropertyCollection::~CKLPropertyCollection() = default;

void CKLPropertyCollection::Destroy()
{
    if (CKLModuleController* controller = getModuleController()) {
        controller->DeletePropertyCollection(this);
        return;
    }
    onDestroy();
    delete this;
}
