// The module controller's merge conditions, all of which must hold for a probed target to merge
// into a listed one. The list owns its conditions; no lock (filled before discovery runs).
#pragma once

#include <netsetup/core/TKLObjectList.h>
#include <netsetup/modules/CKLMargeCondition.h>

class CKLTarget;

using CKLMargeConditionIterator = TKLObjectListIterator<CKLMargeCondition>;
using CKLMargeConditionConstIterator = TKLObjectListConstIterator<CKLMargeCondition>;

class CKLMargeConditionList
    : public TKLObjectList<CKLMargeCondition, CKLMargeConditionIterator, CKLMargeConditionConstIterator> {
public:
    CKLMargeConditionList() = default;
    ~CKLMargeConditionList() override { RemoveAll(); }
    CKLMargeConditionList& operator=(const CKLMargeConditionList& other)
    {
        Set(other);
        return *this;
    }
    // True when every condition's node exists in both trees with equal values (`probed`'s value is
    // the reference); a true answer has already merged `probed` into `listed`. No condition: true.
    virtual bool CheckMarge(CKLTarget* probed, CKLTarget* listed);

protected:
    CKLMargeCondition* onNew() override { return new CKLMargeCondition(); }
    void onDelete(CKLMargeCondition* condition) override { delete condition; }
};
