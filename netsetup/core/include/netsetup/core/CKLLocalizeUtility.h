// Finds the language-specific copy of a file under a root folder, walking the accepted languages
// in order and falling back to a default folder.
#pragma once

#include <netsetup/core/CKLString.h>

#include <vector>

class CKLLocalizeUtility {
public:
    // Accepts exactly one language: the system locale.
    CKLLocalizeUtility();
    virtual ~CKLLocalizeUtility();
    CKLLocalizeUtility(const CKLLocalizeUtility& other);

    virtual void SetRootPath(const char* path);
    virtual CKLString& GetRootPath();
    virtual void SetDefaultFolder(const char* folder);
    virtual CKLString& GetDefaultFolder();
    virtual void AddAcceptLang(const char* language);
    // Comma-separated; empty pieces are skipped, blanks kept.
    virtual void SetAcceptLang(const char* list, bool append);
    virtual CKLString GetAcceptLang() const;
    virtual CKLLocalizeUtility& operator=(const CKLLocalizeUtility& other);
    // root/L/name, root/<L before "-">/name for each language, else root/default/name untested.
    virtual CKLString GetLocalizePath(const char* fileName) const;

    // "language-COUNTRY" from the locale of the environment ("fr_CA.UTF-8" gives "fr-CA").
    static CKLString GetSystemLocale();

private:
    std::vector<CKLString> m_acceptLanguages;
    CKLString m_rootPath;
    CKLString m_defaultFolder;
};
