// What the owner of the module framework decides before start-up: where the communication
// definitions come from (a container in memory, a container file, or a list of XML and script
// files resolved through the path info), the hooks that make and release targets, target lists,
// properties and property collections, and what registers the built-in module drivers, which live in
// the libraries above this one. The controller copies it at Initialize.
#pragma once

#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/CKLString.h>

class CKLCMApi;
class CKLProperty;
class CKLPropertyCollection;
class CKLTarget;
class CKLTargetList;

using KLNewTargetFunc = CKLTarget* (*)(CKLCMApi* api);
using KLDeleteTargetFunc = void (*)(CKLCMApi* api, CKLTarget* target);
using KLNewTargetListFunc = CKLTargetList* (*)(CKLCMApi* api);
using KLDeleteTargetListFunc = void (*)(CKLCMApi* api, CKLTargetList* list);
using KLNewPropertyFunc = CKLProperty* (*)(CKLCMApi* api, CKLProperty* parent);
using KLDeletePropertyFunc = void (*)(CKLCMApi* api, CKLProperty* property);
using KLNewPropertyCollectionFunc = CKLPropertyCollection* (*)(CKLCMApi* api, CKLProperty* owner);
using KLDeletePropertyCollectionFunc = void (*)(CKLCMApi* api, CKLPropertyCollection* collection);
using KLModuleLibrariesFunc = void (*)(CKLCMApi& api);

// The eight factory hooks; a null entry leaves the controller's default in place.
struct KLFactoryHooks {
    KLNewTargetFunc newTarget = nullptr;
    KLNewTargetListFunc newTargetList = nullptr;
    KLNewPropertyFunc newProperty = nullptr;
    KLNewPropertyCollectionFunc newPropertyCollection = nullptr;
    KLDeleteTargetFunc deleteTarget = nullptr;
    KLDeleteTargetListFunc deleteTargetList = nullptr;
    KLDeletePropertyFunc deleteProperty = nullptr;
    KLDeletePropertyCollectionFunc deletePropertyCollection = nullptr;
};

class CKLCMApiConfig {
public:
    CKLCMApiConfig();
    CKLCMApiConfig(const CKLCMApiConfig& other) = default;
    virtual ~CKLCMApiConfig();
    CKLCMApiConfig& operator=(const CKLCMApiConfig& other) = default;

    virtual void SetPathInfo(const CKLLocalizeUtility& pathInfo) { m_pathInfo = pathInfo; }
    virtual const CKLLocalizeUtility& GetPathInfo() const { return m_pathInfo; }
    virtual void SetFileListName(const char* name);
    virtual const CKLString& GetFileListName() const { return m_fileListName; }
    virtual void SetDefineFilePath(const char* path) { m_defineFilePath = path ? path : ""; }
    virtual const CKLString& GetDefineFilePath() const { return m_defineFilePath; }
    // The data is not copied: it must outlive the controller's use of it.
    virtual void SetDefineData(unsigned char* data, int size)
    {
        m_defineData = data;
        m_defineDataSize = size;
    }
    virtual unsigned char* GetDefineData() const { return m_defineData; }
    virtual int GetDefineDataSize() const { return m_defineDataSize; }
    virtual void SetTempPath(const char* path) { m_tempPath = path ? path : ""; }
    virtual const CKLString& GetTempPath() const { return m_tempPath; }
    virtual void SetNewDeleteTargetFunc(KLNewTargetFunc create, KLDeleteTargetFunc destroy)
    {
        m_hooks.newTarget = create;
        m_hooks.deleteTarget = destroy;
    }
    virtual KLNewTargetFunc GetNewTargetFunc() const { return m_hooks.newTarget; }
    virtual KLDeleteTargetFunc GetDeleteTargetFunc() const { return m_hooks.deleteTarget; }
    virtual void SetNewDeleteTargetListFunc(KLNewTargetListFunc create, KLDeleteTargetListFunc destroy)
    {
        m_hooks.newTargetList = create;
        m_hooks.deleteTargetList = destroy;
    }
    virtual KLNewTargetListFunc GetNewTargetListFunc() const { return m_hooks.newTargetList; }
    virtual KLDeleteTargetListFunc GetDeleteTargetListFunc() const { return m_hooks.deleteTargetList; }
    virtual void SetNewDeletePropertyFunc(KLNewPropertyFunc create, KLDeletePropertyFunc destroy)
    {
        m_hooks.newProperty = create;
        m_hooks.deleteProperty = destroy;
    }
    virtual KLNewPropertyFunc GetNewPropertyFunc() const { return m_hooks.newProperty; }
    virtual KLDeletePropertyFunc GetDeletePropertyFunc() const { return m_hooks.deleteProperty; }
    virtual void SetNewDeletePropertyCollectionFunc(KLNewPropertyCollectionFunc create,
                                                    KLDeletePropertyCollectionFunc destroy)
    {
        m_hooks.newPropertyCollection = create;
        m_hooks.deletePropertyCollection = destroy;
    }
    virtual KLNewPropertyCollectionFunc GetNewPropertyCollectionFunc() const { return m_hooks.newPropertyCollection; }
    virtual KLDeletePropertyCollectionFunc GetDeletePropertyCollectionFunc() const
    {
        return m_hooks.deletePropertyCollection;
    }
    const KLFactoryHooks& GetHooks() const { return m_hooks; }
    // Run at every start-up, before the definitions are read; none registers no built-in driver.
    virtual void SetModuleLibraries(KLModuleLibrariesFunc registerDrivers) { m_moduleLibraries = registerDrivers; }
    virtual KLModuleLibrariesFunc GetModuleLibraries() const { return m_moduleLibraries; }

private:
    CKLLocalizeUtility m_pathInfo;
    CKLString m_fileListName;
    CKLString m_defineFilePath;
    unsigned char* m_defineData;
    int m_defineDataSize;
    CKLString m_tempPath;
    KLFactoryHooks m_hooks;
    KLModuleLibrariesFunc m_moduleLibraries = nullptr;
};
