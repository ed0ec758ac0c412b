// Reads arbitrary bytes as the SOAP envelope of a device's answer over USB, after a good status
// header: the analysis of envelope, body, fault and returned data, for GetData or SetData as the
// first byte picks.
#include "../tests/ScriptedConnection.h"

#include <netsetup/config-manager/CQOSVEndPoint.h>
#include <netsetup/core/CKLMemoryStream.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string reply = "WSDRes:000\x1b\r\n";
    reply.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    ScriptedConnection connection({reply}, true);
    CQOSVUSBEndPoint endPoint;
    endPoint.SetConnection(&connection);
    CKLMemoryStream stream;
    bool fault = false;
    if (data[0] & 1) {
        endPoint.GetOperation()->SetData(endPoint, stream, fault);
    } else {
        std::list<CKLString> names{CKLString("NWDataInfo")};
        endPoint.GetOperation()->GetData(endPoint, names, stream, fault);
    }
    endPoint.GetOperation()->GetLastSOAPFaultCode();
    return 0;
}
