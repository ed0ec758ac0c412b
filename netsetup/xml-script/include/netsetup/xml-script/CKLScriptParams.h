// The argument list of one script call with its return value, and the interpreter's stack of
// argument lists under construction.
#pragma once

#include <netsetup/core/CKLVariant.h>
#include <netsetup/core/TKLObjectList.h>

#include <vector>

class IKLScriptExtendIF;

typedef TKLObjectListIterator<CKLVariant> CKLScriptParamIterator;
typedef TKLObjectListConstIterator<CKLVariant> CKLScriptParamConstIterator;

class CKLScriptParams : public TKLObjectList<CKLVariant, CKLScriptParamIterator, CKLScriptParamConstIterator> {
public:
    CKLScriptParams();
    ~CKLScriptParams() override;
    CKLScriptParams(const CKLScriptParams&) = delete;

    void onDelete(CKLVariant* element) override;
    CKLVariant* onNew() override;
    // Copies the arguments (references stay references) and the return value, not the super extension.
    virtual CKLScriptParams& operator=(const CKLScriptParams& other);
    virtual void ClearReturn();
    virtual void SetReturn(const CKLVariant& value);
    virtual CKLVariant* GetReturn();
    virtual void SetSuperExtendIF(IKLScriptExtendIF* extension);
    virtual IKLScriptExtendIF* GetSuperExtendIF();

private:
    CKLVariant m_return;
    IKLScriptExtendIF* m_superExtension;
    // Elements taken away, cleared, for the next Add.
    std::vector<CKLVariant*> m_spare;
};

class CKLScriptParamsStack {
public:
    CKLScriptParamsStack();
    virtual ~CKLScriptParamsStack();
    CKLScriptParamsStack(const CKLScriptParamsStack&) = delete;
    CKLScriptParamsStack& operator=(const CKLScriptParamsStack&) = delete;

    virtual CKLScriptParams* Push();
    virtual CKLScriptParams* Top();
    virtual void Pop();

private:
    std::vector<CKLScriptParams*> m_lists;
    // Lists popped, emptied, for the next Push.
    std::vector<CKLScriptParams*> m_spare;
};
