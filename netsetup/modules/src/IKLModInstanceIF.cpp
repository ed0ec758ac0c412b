// The defaults of the module instance interface.
#include <netsetup/modules/IKLModInstanceIF.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleInstance.h>

void IKLModInstanceIF::CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    CKLModInstanceInfo* info = instance ? instance->GetInstanceInfo() : nullptr;
    if (!info)
        return;
    for (auto it = info->Iterator(); !it.IsDone(); it.Next())
        it.Current()->CreateInstance(params, instance);
}

IKLStream* IKLModInstanceIF::GetSendStream()
{
    KL_THROW(EKLUnsupportedException, "KLCMApi", "KLModInstanceIF", "GetSendStream");
}

IKLStream* IKLModInstanceIF::GetRecvStream()
{
    KL_THROW(EKLUnsupportedException, "KLCMApi", "KLModInstanceIF", "GetRecvStream");
}

void IKLModInstanceIF::SetLastPacketStatus(KLCM_PACKET_STATUS)
{
    KL_THROW(EKLUnsupportedException, "KLCMApi", "KLModInstanceIF", "SetLastPacketStatus");
}
