// Matching a probed target with a listed one.
#include <netsetup/modules/CKLMargeConditionList.h>

#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>

bool CKLMargeConditionList::CheckMarge(CKLTarget* probed, CKLTarget* listed)
{
    if (!probed || !listed)
        return false;
    for (auto it = ConstIterator(); !it.IsDone(); it.Next()) {
        const CKLString& path = it.Current()->GetPropertyPath();
        CKLProperty* p = probed->GetRootProperty()->PathToProperty(path, false);
        CKLProperty* q = listed->GetRootProperty()->PathToProperty(path, false);
        if (!p || !q || !p->Equals(*q))
            return false;
    }
    listed->Marge(*probed);
    return true;
}
