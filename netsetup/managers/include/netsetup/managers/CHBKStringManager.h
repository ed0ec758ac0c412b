// The facade's localised texts: reads the "StringManager" element of the settings file, finds the
// StringInfo files of the user's language and answers as the facade's string provider when the
// front gives none. Filled during start-up and read-only afterwards, so the getters take no lock.
#pragma once

#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/managers/CHBKManagerBase.h>
#include <netsetup/managers/CHBKStringTable.h>
#include <netsetup/managers/IKLHBKStringProviderIF.h>

class CHBKStringManager : public CHBKManagerBase, public IKLHBKStringProviderIF {
public:
    CHBKStringManager() = default;
    ~CHBKStringManager() override;

    // The resource code is not used. Failures leave as engine exceptions (a malformed string file
    // as its XML exception).
    virtual void Initialize(IHBKFacadeIF* facade, const char* resourceCode, const CKLXmlElement* element);
    virtual void Terminate();
    virtual CKLString GetStringID(const char* key) const { return CKLString(key ? key : ""); }
    // The table's text, or the key; "\n" written as backslash and n becomes a line feed.
    CKLString GetString(const char* key) const override;
    CKLString GetLangCode() const override { return m_table.GetLangCode(); }
    bool IsRightToLeftLanguage() const override { return m_table.IsRightToLeftLanguage(); }

protected:
    virtual void analyzeStringManagerElement(const CKLXmlElement* element);
    virtual void LoadStringTable(const char* basePath, const KLXmlFileInfoList* files);

private:
    CHBKStringTable m_table;
    CKLLocalizeUtility m_localize;
};
