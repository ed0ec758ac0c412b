// The child set of one property node: its children in insertion order, each filed under its own
// name (compared with case), made and released through the module controller's hooks. The set
// owns its children; a set that is not bound to a module API makes and frees plain nodes.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/TKLStringKeyCollection.h>
#include <netsetup/modules/CKLApiObject.h>

class CKLProperty;

using CKLPropertyIterator = TKLObjectListIterator<CKLProperty>;
using CKLPropertyConstIterator = TKLObjectListConstIterator<CKLProperty>;

class CKLPropertyCollection
    : public CKLApiObject,
      public TKLStringKeyCollection<CKLProperty, CKLPropertyIterator, CKLPropertyConstIterator> {
public:
    explicit CKLPropertyCollection(CKLCMApi* api = nullptr, CKLProperty* owner = nullptr);
    ~CKLPropertyCollection() override;
    CKLPropertyCollection(const CKLPropertyCollection&) = delete;
    CKLPropertyCollection& operator=(const CKLPropertyCollection&) = delete;

    virtual CKLProperty* GetOwner() const { return m_owner; }
    // Hands the set to the controller's DeletePropertyCollection, which destroys the children
    // first.
    virtual void Destroy();
    // A node whose parent is the owner, named `key`, made through the API's CreateProperty.
    CKLProperty* onNew(const CKLString& key) override;
    void onDelete(CKLProperty* property) override;
    virtual void onDestroy() {}

private:
    CKLProperty* m_owner;
};
