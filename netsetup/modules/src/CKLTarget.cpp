// A device, its property tree and the instances working on it.
#include <netsetup/modules/CKLTarget.h>

#include <netsetup/modules/CKLObjectLock.h>

#include "KLFirstFailure.h"

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLProperty.h>

#include <algorithm>

CKLTarget::CKLTarget(CKLCMApi* api)
    : CKLApiObject(api), m_root(nullptr), m_targetList(nullptr), m_tag(nullptr),
      m_userName(KL_CHARSET_UTF8), m_password(KL_CHARSET_UTF8), m_newPassword(KL_CHARSET_UTF8)
{
}

CKLTarget::~CKLTarget()
{
    m_password.Wipe();
    m_newPassword.Wipe();
    if (m_root)
        m_root.load()->Destroy();
}

void CKLTarget::Destroy(bool keepListMembership)
{
    KL_TRY
    {
        CKLModuleController* controller = getModuleController();
        if (!controller)
            KL_THROW(EKLInvalidCallException, "KLCMApi", "KLTarget");
        controller->DeleteTarget(this, keepListMembership);
    }
    KL_TRANSLATE("KLCMApi", "KLTarget")
}

CKLModuleInstance* CKLTarget::ExecFunction(const char* functionName, const char* packetListName,
                                           IKLFunctionListener* listener, IKLProgressListener* progress,
                                           CKLTargetList* list, CKLModuleParamCollection* params,
                                           CKLStreamCollection* streams, const char* templateName)
{
    KL_TRY
    {
        CKLModuleController* controller = getModuleController();
        if (!controller)
            KL_THROW(EKLInvalidCallException, "KLCMApi", "KLTarget");
        return controller->ExecFunction(this, functionName, packetListName ? packetListName : functionName, listener,
                                        progress, list, params, streams, templateName);
    }
    KL_TRANSLATE("KLCMApi", "KLTarget")
}

// The tree's writers hold the target's lock: a probe's merge and a command's exchange write it from
// threads of their own.
void CKLTarget::Clear()
{
    CKLTargetLock hold(this);
    if (m_root)
        m_root.load()->Clear();
}

void CKLTarget::ResetModify()
{
    CKLTargetLock hold(this);
    if (m_root)
        m_root.load()->ResetModify();
}

CKLProperty* CKLTarget::GetRootProperty()
{
    if (CKLProperty* root = m_root.load())
        return root;
    CKLObjectLock hold(this);
    if (!m_root) {
        CKLModuleController* controller = getModuleController();
        m_root = controller ? controller->CreatePropertyTree() : new CKLProperty(nullptr);
    }
    return m_root;
}

void CKLTarget::Marge(const CKLTarget& source)
{
    if (&source == this || !source.m_root)
        return;
    CKLTargetLock hold(this);
    GetRootProperty()->Marge(*source.m_root.load());
}

void CKLTarget::Assign(const CKLTarget& source)
{
    if (&source == this)
        return;
    if (source.m_root) {
        // A bare node: the copy brings the source's whole shape.
        if (!m_root) {
            CKLModuleController* controller = getModuleController();
            m_root = controller ? controller->CreateProperty(nullptr) : new CKLProperty(nullptr, nullptr);
        }
        *m_root.load() = *source.m_root.load();
    } else if (m_root) {
        m_root.load()->Destroy();
        m_root = nullptr;
    }
    m_tag = source.m_tag;
    onAssign(const_cast<CKLTarget&>(source).GetObject());
}

CKLTarget& CKLTarget::operator=(const CKLTarget& source)
{
    Assign(source);
    return *this;
}

void CKLTarget::Stop()
{
    KL_TRY
    {
        std::vector<CKLModuleInstance*> stopping;
        {
            CKLTargetLock hold(this);
            if (!hold.IsHeld())
                return;
            stopping.swap(m_instances);
            std::lock_guard<std::mutex> marks(m_stoppingMutex);
            m_stopping.insert(m_stopping.end(), stopping.begin(), stopping.end());
        }
        // The instances are stopped outside the target's lock: a stopping instance may wait for a
        // thread of its chain that needs this lock to finish its packet. A deletion of one of them
        // meanwhile waits in removeModuleInstance, so each stays alive until its stop is over. Every
        // instance is stopped and detached even when one stop fails; the first failure passes on.
        KLFirstFailure failures;
        for (CKLModuleInstance* instance : stopping) {
            failures.Run([&] { instance->Stop(); });
            {
                CKLTargetLock hold(this);
                instance->setTarget(nullptr);
            }
            {
                std::lock_guard<std::mutex> marks(m_stoppingMutex);
                m_stopping.erase(std::find(m_stopping.begin(), m_stopping.end(), instance));
            }
            m_stoppingDone.notify_all();
        }
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLTarget")
}

void CKLTarget::SetUserName(const char* name) { m_userName = name ? name : ""; }
namespace {

// The old text is wiped before the new one takes its place; the new one may be the old one.
void replaceCredential(CKLString& slot, const char* text)
{
    CKLString next(text ? text : "", KL_CHARSET_UTF8);
    CKLWipeOnExit wipeNext(next);
    slot.Wipe();
    slot = next;
}

} // namespace

void CKLTarget::SetPassword(const char* password) { replaceCredential(m_password, password); }
void CKLTarget::SetNewPassword(const char* password) { replaceCredential(m_newPassword, password); }

CKLString CKLTarget::ToTraceStringProperties(const char* prefix)
{
    KL_TRY
    {
        CKLString text(KL_CHARSET_UTF8);
        CKLTargetLock hold(this);
        if (!hold.IsHeld())
            return text;
        if (prefix) {
            text = prefix;
            if (*prefix)
                text += "\n";
        }
        if (m_root)
            text += m_root.load()->ToTraceString(0, "Properties");
        return text;
    }
    KL_TRANSLATE("KLCMApi", "KLTarget")
}

int CKLTarget::GetModuleInstanceCount()
{
    CKLTargetLock hold(this);
    return hold.IsHeld() ? static_cast<int>(m_instances.size()) : 0;
}

void CKLTarget::addModuleInstance(CKLModuleInstance* instance)
{
    CKLTargetLock hold(this);
    if (hold.IsHeld())
        m_instances.push_back(instance);
}

void CKLTarget::removeModuleInstance(CKLModuleInstance* instance)
{
    {
        CKLTargetLock hold(this);
        if (hold.IsHeld())
            m_instances.erase(std::remove(m_instances.begin(), m_instances.end(), instance), m_instances.end());
    }
    std::unique_lock<std::mutex> marks(m_stoppingMutex);
    m_stoppingDone.wait(marks, [&] { return std::find(m_stopping.begin(), m_stopping.end(), instance) == m_stopping.end(); });
}
