// Device commands on dummy devices.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

_KLECM_RESULT CKLECMNIFInfo::execDummyCommand(_KLECM_CONNECT_TYPE, _KLECM_COMMAND command)
{
    if (command >= 0 && command < KLECM_COMMAND_COUNT)
        ++m_dummyCounters[command];
    return KLECM_RESULT_SUCCESS;
}
