// The roads of device commands that run elsewhere than over the configuration protocol: the SOAP
// configuration service (connect types 1 and 2) and the dummy devices.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

_KLECM_RESULT CKLECMNIFInfo::execQOCVCommand(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command)
{
    (void)type;
    (void)command;
    // The SOAP configuration service's client layer is not part of this library yet.
    return KLECM_RESULT_NOT_SUPPORTED;
}
