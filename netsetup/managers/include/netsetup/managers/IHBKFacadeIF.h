// What the managers and the device records ask of the facade that owns them: the other managers,
// the settings it was started with, its strings and paths, and its listeners.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/managers/KLHBKTypes.h>

#include <cstdint>
#include <vector>

class CHBKAppSequenceManager;
class CHBKCablelessSetupManager;
class CHBKCommunicationManager;
class CHBKTargetNIFInfoManager;
class CKLThreadSync;
class IKLHBKCallbackIF;

class IHBKFacadeIF {
public:
    virtual ~IHBKFacadeIF() = default;

    virtual CHBKCommunicationManager* GetCommunicationManager() = 0;
    virtual CHBKCablelessSetupManager* GetCablelessSetupManager() = 0;
    virtual CHBKTargetNIFInfoManager* GetTargetNIFInfoManager() = 0;
    virtual CHBKAppSequenceManager* GetAppSequenceManager() = 0;

    // Throws the result 2 when no main callback is set.
    virtual IKLHBKCallbackIF* GetCallbackIF() const = 0;
    // A copy of the additional listeners, taken under the list's lock.
    virtual std::vector<IKLHBKCallbackIF*> CopyAdditionalCallbackIFList() = 0;
    virtual CKLThreadSync* GetCallbackSyncObject() = 0;
    virtual bool IsCallbackNotification() const = 0;
    virtual void OnInternalError(_KLHBK_ERROR error) = 0;

    virtual _KLHBK_CONNECTIONMODE GetConnectionType() = 0;
    virtual _KLHBK_RESULT SetTargetNIFInfo(const char* macAddress) = 0;
    virtual bool IsMACAddressFilteringCurrent() = 0;

    virtual CKLString GetString(const char* id) = 0;
    virtual CKLString GetStringEx(const char* id) = 0;
    virtual uint32_t GetUIOptionFlags() const = 0;
    virtual CKLString GetAppBootMode() const = 0;
    virtual int32_t GetProductType() const = 0;
    virtual bool GetDeviceProtertyFromXML(const char* name, CKLString& value) = 0;
    // The device-information entry the facade was started with; empty when none was given.
    virtual const CKLString& GetDeviceInfoFilePath() const = 0;
    virtual const CKLString& GetRootPath() const = 0;
    // Expands the configuration manager's macros, then a leading "$(FWROOT_DIR)".
    virtual CKLString GetPathString(const char* text) const = 0;
    virtual CKLString GetLocalizedPathString(const char* path, const char* fileName) const = 0;
    virtual const CKLString& GetDestinationCode() const = 0;
    virtual const CKLString& GetAcceptLang() const = 0;

    virtual void GetSupportCablelessTypeVersion(unsigned short& version) const = 0;
    virtual void GetSupportKLPCTypeVersion(unsigned char& type) const = 0;
    virtual void GetSupportAuthenticationVersion(int& major, int& minor) const = 0;
    virtual bool IsSingleScannerModel() const = 0;
    virtual bool IsPrinterSupport5GHz() const = 0;
    virtual bool IsPCSupport5GHz() const = 0;

    // Digit "." digit gives the two digits; anything else -1 and -1.
    static void MakeAuthenticationVersion(const char* text, int& major, int& minor);
};
