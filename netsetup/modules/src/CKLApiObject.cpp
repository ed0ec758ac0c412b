// The binding of a framework object to its module API.
#include <netsetup/modules/CKLApiObject.h>

#include <netsetup/modules/CKLCMApi.h>

CKLModuleController* CKLApiObject::getModuleController() const
{
    return m_api ? m_api->getModuleController() : nullptr;
}
