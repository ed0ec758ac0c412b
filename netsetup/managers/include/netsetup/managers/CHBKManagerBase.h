// Base of the facade's managers: the owning facade, an initialised flag, the manager's own
// recursive access lock and the reader of "FileList" configuration elements.
#pragma once

#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/managers/KLHBKTypes.h>

class IHBKFacadeIF;
class CKLXmlElement;

class CHBKManagerBase {
public:
    CHBKManagerBase() = default;
    virtual ~CHBKManagerBase() = default;
    CHBKManagerBase(const CHBKManagerBase&) = delete;
    CHBKManagerBase& operator=(const CHBKManagerBase&) = delete;

    // A null facade is refused with EKLUnexpectedException; the stored one stays.
    virtual void setFW(IHBKFacadeIF* facade);
    // Throws the result 2 when no facade was stored.
    virtual IHBKFacadeIF* getFW() const;
    virtual void setInitialize(bool flag) { m_initialized = flag; }
    virtual bool isInitialize() const { return m_initialized; }
    virtual CKLThreadSync* getAccessSyncObject() { return &m_accessSync; }
    // Reads one "FileList" element: the resolved "basePath" and one entry per child element,
    // appended to `files`. Nothing for a null element or another name.
    virtual void analyzeFileList(const CKLXmlElement* element, CKLString& basePath, KLXmlFileInfoList& files) const;

    // The facade without the throw, for callers that test it.
    IHBKFacadeIF* facadeOrNull() const { return m_facade; }

private:
    IHBKFacadeIF* m_facade = nullptr;
    CKLThreadSync m_accessSync;
    bool m_initialized = false;
};
