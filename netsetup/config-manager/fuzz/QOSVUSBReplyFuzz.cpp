// Reads arbitrary bytes as a device's whole reply over a USB channel: the status header, then the
// envelope, in reads of a size the first byte picks; the message ends with the bytes or, when the
// second byte is odd, never.
#include "../tests/ScriptedConnection.h"

#include <netsetup/config-manager/CQOSVEndPoint.h>
#include <netsetup/core/CKLMemoryStream.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    ScriptedConnection connection({std::string(reinterpret_cast<const char*>(data) + 2, size - 2)}, !(data[1] & 1));
    connection.endResult = KLECM_RESULT_SUCCESS;
    connection.block = 1 + data[0] % 64;
    CQOSVUSBEndPoint endPoint;
    endPoint.SetConnection(&connection);
    CKLMemoryStream out;
    bool fault = false;
    std::list<CKLString> names{CKLString("NWDataInfo")};
    endPoint.GetOperation()->GetData(endPoint, names, out, fault);
    return 0;
}
