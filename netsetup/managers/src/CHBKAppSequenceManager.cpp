// Application sequence manager: start modes and setup values; the screen sequence is not built.
#include <netsetup/managers/CHBKAppSequenceManager.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/facade/KLHBKResult.h>
#include <netsetup/managers/CHBKTargetNIFInfoManager.h>

namespace {
bool isOwnKey(const char* key) { return key && CKLString(key).Find("HBK.SEQMNG") == 0; }
}

CHBKAppSequenceManager::~CHBKAppSequenceManager()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKAppSequenceManager::Initialize(CKLHBK* facade, _KLHBK_APPMODE appMode, const CKLXmlElement*,
                                        _KLHBK_CONNECTIONMODE connectionMode)
{
    try {
        Terminate();
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        m_appMode = appMode;
        m_connectionMode = connectionMode;
        m_sendType = 0;
        m_probeTimeout = false;
        m_failedSetup = KLHBK_RESULT_SUCCESS;
        setInitialize(true);
    } catch (...) {
        KLHBKTranslateCurrentException("HBKAppSequenceManager", __LINE__);
    }
}

void CHBKAppSequenceManager::Terminate()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setInitialize(false);
    } catch (...) {
        KLHBKTranslateCurrentException("HBKAppSequenceManager", __LINE__);
    }
}

void CHBKAppSequenceManager::ConnectSetupSequence(CKLHBKNIFInfo* record)
{
    if (!record)
        throw KLHBK_RESULT_INVALID_PARAMETER;
}

CKLString CHBKAppSequenceManager::GetSetupValue(const char* key) const
{
    if (isOwnKey(key))
        notRun();
    return getFW()->GetTargetNIFInfoManager()->GetSetupValue(key);
}

_KLHBK_RESULT CHBKAppSequenceManager::CheckSetupValue(const char* key, const char* value, CKLString& message) const
{
    if (isOwnKey(key))
        notRun();
    return static_cast<_KLHBK_RESULT>(getFW()->GetTargetNIFInfoManager()->CheckSetupValue(key, value, message));
}

_KLHBK_RESULT CHBKAppSequenceManager::CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                                       CKLString& errorKey, CKLString& message, int* detail) const
{
    try {
        return static_cast<_KLHBK_RESULT>(
            getFW()->GetTargetNIFInfoManager()->CheckSetupValues(group, values, errorKey, message, detail));
    } catch (...) {
        KLHBKSwallowCurrentException();
        return KLHBK_RESULT_INVALID_VALUE;
    }
}

_KLHBK_RESULT CHBKAppSequenceManager::SetSetupValue(const char* key, const char* value, CKLString& message)
{
    if (isOwnKey(key))
        notRun();
    return static_cast<_KLHBK_RESULT>(getFW()->GetTargetNIFInfoManager()->SetSetupValue(key, value, message));
}

void CHBKAppSequenceManager::DeleteSetupValue(const char* key) { getFW()->GetTargetNIFInfoManager()->DeleteSetupValue(key); }

void CHBKAppSequenceManager::DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group)
{
    getFW()->GetTargetNIFInfoManager()->DeleteSetupValues(group);
}

bool CHBKAppSequenceManager::IsSetupValueModify(const char* key) const
{
    CKLHBKNIFInfo* target = getFW()->GetTargetNIFInfoManager()->GetTargetNIFInfo();
    return target && target->ModifySetupValue(key);
}
