// The facade's start-up check: are the bundle's resource files present, and is the operating
// system new enough. Also ends the single-instance lock when the facade shuts down.
//
// The found flags belong to one check (one call of IsResourceFiles), so checks of two facades in
// one process do not disturb each other.
#pragma once

#include <netsetup/core/CKLProcessStartCheck.h>
#include <netsetup/core/CKLString.h>

#include <vector>

#define LINKMERE_EASY_MUTEX_NAME "M-NORVO_G-Linkmere_A-Easy_V3"

class CHBKProcessCheck : public CKLProcessStartCheck {
public:
    struct RequiredFile {
        const char* name;
        bool found;
    };

    CHBKProcessCheck() = default;
    virtual ~CHBKProcessCheck() = default;

    // 20 when resource files are missing, else 21 when the system is older than 10.4.11, else 0.
    virtual int StartCheck(const char* resourceSetName, const char* uiSetName);
    // Removes the single-instance lock file when it is a plain file this process holds.
    virtual void End();
    virtual bool IsResourceFiles();
    virtual bool IsAvailableOSVersion();

    // The settings folder searched; empty (the default) means the bundle's resources "Settings".
    void SetSettingsFolder(const char* path) { m_settingsFolder = path ? path : ""; }
    CKLString GetSettingsFolder() const;
    // The lock file End looks at (tests point it into their sandbox).
    void SetLockName(const char* name) { m_lockName = name ? name : LINKMERE_EASY_MUTEX_NAME; }

protected:
    virtual void checkExistFiles(const char* folder, std::vector<RequiredFile>& files);
    virtual bool checkFindResourceFiles(const std::vector<RequiredFile>& files) const;

private:
    void checkLocalized(const CKLString& root, std::vector<RequiredFile>& files);

    CKLString m_resourceSetName;
    CKLString m_uiSetName;
    CKLString m_settingsFolder;
    CKLString m_lockName = LINKMERE_EASY_MUTEX_NAME;
};
