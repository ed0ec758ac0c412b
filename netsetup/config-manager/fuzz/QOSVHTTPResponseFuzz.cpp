// Reads arbitrary bytes as a device's HTTP answer to a GetData request: status line, header lines,
// a body with a length or in chunks, and the SOAP envelope in it, in reads of a size the first byte
// picks.
#include "../tests/ScriptedConnection.h"

#include <netsetup/config-manager/CQOSVEndPoint.h>
#include <netsetup/core/CKLMemoryStream.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ScriptedConnection connection({std::string(reinterpret_cast<const char*>(data) + 1, size - 1)});
    connection.name = "IJCPv1:TCP";
    connection.block = 1 + data[0] % 64;
    CQOSVHTTPEndPoint endPoint;
    endPoint.SetConnection(&connection);
    CKLMemoryStream out;
    bool fault = false;
    std::list<CKLString> names{CKLString("NWDataInfo")};
    endPoint.GetOperation()->GetData(endPoint, names, out, fault);
    return 0;
}
