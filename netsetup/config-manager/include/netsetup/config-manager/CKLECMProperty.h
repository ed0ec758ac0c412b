// The node type of device-record property trees: the module framework's node with a look-up and a
// walk that never create, and a removal by dotted key.
#pragma once

#include <netsetup/modules/CKLProperty.h>

class CKLECMProperty : public CKLProperty {
public:
    CKLECMProperty(CKLCMApi* api, CKLProperty* parent) : CKLProperty(api, parent) {}
    ~CKLECMProperty() override = default;
    // The direct child of that name, or null; a node that never had children gets no collection.
    virtual const CKLProperty* GetConstProperty(const char* name) const;
    // The node at the dotted key below this one; null for an empty key, an empty component or a
    // missing node. A trailing dot is ignored.
    virtual const CKLProperty* PathToConstProperty(const char* key) const;
    // Removes the node at the dotted key; with `prune`, also every ancestor below the first level
    // that the removal leaves without children. A key without a dot removes nothing: a first-level
    // node is never removed. Lets nothing out.
    virtual void RemoveProperty(const char* key, bool prune);
    // The same removal below any node of the module framework, whatever kind made it.
    static void RemovePropertyBelow(CKLProperty& node, const char* key, bool prune);
};
