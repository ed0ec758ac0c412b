// One node of a target's property tree: a named value with an ordered set of uniquely named
// children, addressed by dotted paths such as "KLPC.00_0010.IPAddress".
//
// A tree is shaped from a "PropertyRoot" definition element ("Property" children, with the
// "variable" and "auto" flags) and grows at run time through Add and PathToProperty. Nodes and
// child sets are made and released through the module controller's hooks when the node is bound
// to a module API, as plain objects otherwise. No operation takes a lock: the owner of a tree
// serialises access (a target and its lock).
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/modules/CKLApiObject.h>
#include <netsetup/modules/CKLPropertyCollection.h>

class CKLXmlElement;

class CKLProperty : public CKLVariant, public CKLApiObject, public IKLVariantObjectIF {
public:
    explicit CKLProperty(CKLCMApi* api = nullptr, CKLProperty* parent = nullptr);
    ~CKLProperty() override;
    CKLProperty(const CKLProperty&) = delete;

    // Releases the node and its sub-tree (the controller's DeleteProperty when bound); the node
    // must not be used afterwards.
    virtual void Destroy();
    virtual const CKLString& GetName() const;
    // Renames the node only: its parent still finds it under the name it was added with.
    virtual void SetName(const char* name);
    virtual bool GetVariable() const;
    virtual void SetVariable(bool variable);
    virtual bool IsEmpty() const;
    virtual bool IsModify() const;
    virtual void Clear();
    virtual void ResetModify();
    // The direct child of exactly that name, or null.
    virtual CKLProperty* Properties(const char* name) const;
    // A null or empty name becomes the number of children held before; a present name raises
    // EKLInvalidParamException.
    virtual CKLProperty* Add(const char* name);
    virtual void RemoveAt(const char* name);
    virtual void RemoveAll();
    virtual CKLPropertyIterator Iterator();
    virtual CKLPropertyConstIterator ConstIterator() const;
    virtual int GetCount() const;
    // The child at that position, or null.
    virtual CKLProperty* GetAt(int index) const;
    virtual CKLProperty* GetParent() const;
    // Null for an empty or malformed path (leading ".", two dots in a row) and, without create,
    // for a missing segment; never raises for a malformed path.
    virtual CKLProperty* PathToProperty(const char* path, bool create);
    virtual CKLString GetPath() const;
    // Merges another tree into this one; the source wins, children only here stay.
    virtual void Marge(const CKLProperty& source);
    virtual void Assign(const CKLProperty& source);
    using CKLVariant::Assign;
    virtual CKLProperty& operator=(const CKLProperty& source);
    using CKLVariant::operator=;
    virtual void* GetObject() { return this; }
    virtual CKLString ToTraceString(int indent, const char* label) const;
    using CKLVariant::ToTraceString;
    // Called by the controller's DeleteProperty before the node is released.
    virtual void onDestroy() {}

    void AllocPropertyTree(CKLXmlElement* element);
    void AllocPropertyTreeChildren();

    _KL_VALUE_TYPE GetObjectValueType() const override;
    void AssignVariant(const CKLVariant& source) override;
    void ToVariant(CKLVariant& target) const override;
    void copyMember(const CKLProperty& source);

protected:
    // Called at the end of Assign with the source's GetObject, for subclasses' own fields.
    virtual void onAssign(void* sourceObject) { (void)sourceObject; }

private:
    CKLString m_name;
    CKLPropertyCollection* m_children;
    CKLProperty* m_parent;
    bool m_variable;
    bool m_auto;
    CKLXmlElement* m_definition;
};
