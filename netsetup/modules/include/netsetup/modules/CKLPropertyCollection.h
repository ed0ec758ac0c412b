// The child set of one property node: its children in insertion order, each under its own name,
// made and released through the module controller's hooks.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/modules/CKLApiObject.h>

class CKLProperty;

class CKLPropertyCollection : public CKLApiObject {
public:
    explicit CKLPropertyCollection(CKLCMApi* api = nullptr, CKLProperty* owner = nullptr);
    ~CKLPropertyCollection() override;
    CKLPropertyCollection(const CKLPropertyCollection&) = delete;
    CKLPropertyCollection& operator=(const CKLPropertyCollection&) = delete;

    virtual CKLProperty* GetOwner() const { return m_owner; }
    virtual void SetOwner(CKLProperty* owner) { m_owner = owner; }
    // Hands the collection to the controller's DeletePropertyCollection (plain delete unbound).
    virtual void Destroy();
    virtual void onDestroy() {}

private:
    CKLProperty* m_owner;
};
