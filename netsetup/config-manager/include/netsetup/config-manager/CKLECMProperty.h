// The node type of device-record property trees; adds a walk that never creates.
#pragma once

#include <netsetup/modules/CKLProperty.h>

class CKLECMProperty : public CKLProperty {
public:
    CKLECMProperty(CKLCMApi* api, CKLProperty* parent) : CKLProperty(api, parent) {}
    ~CKLECMProperty() override = default;
    // The node at the dotted key below this one; null for an empty key, an empty component or a
    // missing node. A trailing dot is ignored.
    virtual const CKLProperty* PathToConstProperty(const char* key) const;
};
