// The compiled scripts of the definitions, one per function name.
#pragma once

#include <netsetup/core/TKLStringKeyCollection.h>
#include <netsetup/xml-script/CKLScript.h>

typedef TKLObjectListIterator<CKLScript> CKLScriptIterator;
typedef TKLObjectListConstIterator<CKLScript> CKLScriptConstIterator;

class CKLScriptCollection : public TKLStringKeyCollection<CKLScript, CKLScriptIterator, CKLScriptConstIterator> {
public:
    CKLScriptCollection();
    ~CKLScriptCollection() override;
    CKLScriptCollection(const CKLScriptCollection&) = delete;

    virtual const CKLString& GetFilePath() const;
    virtual void SetFilePath(const char* path);
    CKLScript* onNew(const CKLString& key) override;
    void onDelete(CKLScript* script) override;
    // Stores a compiled image under its name, replacing an earlier one of the same name.
    void Store(const char* name, unsigned char* image, unsigned int size);
    // The script stored under a UTF-8 name, as GetAt finds it, without a copy of the name.
    CKLScript* FindScript(const CKLString& name) const;

private:
    CKLString m_filePath;
};
