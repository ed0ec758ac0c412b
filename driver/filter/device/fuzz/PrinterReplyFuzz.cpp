// Printer replies from the device: status fields, ink information and the version/serial reply.
#include <driver/filter/device/CASCIIStatusResult.h>
#include <driver/filter/device/CBinaryStatusResult.h>
#include <driver/filter/device/CD4cdReplay.h>
#include <driver/filter/device/CInkInfomation.h>
#include <driver/filter/device/CPrinterStatus.h>

#include <driver/utility/CCFString.h>

#include <cstddef>
#include <cstdint>

// Feeds one fuzzer input as a raw reply to two readers in turn: the field and ink-set lookups of
// CPrinterStatus, then the version and serial lookups of CD4cdReplay. Lookup results are
// discarded, so only a crash or sanitizer report signals a problem.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The cap exceeds the 256-byte status reply, so oversized replies are tried too.
    if (size == 0 || size > 4096)
        return 0;
    CPrinterStatus status;
    if (status.Allocate(data, std::uint32_t(size)) != kDriverNoErr)
        return 0;
    for (std::uint8_t identifier : {1, 2, 4, 11, 15, 18}) {
        CBinaryStatusResult binary;
        // Reads the value's last byte: a length byte of 3 gives index 2, the field's byte 4.
        if (status.SearchBinaryStatus(identifier, &binary))
            (void)binary.GetParameter()[binary.GetParameterSize() > 0 ? binary.GetParameterSize() - 1 : 0];
        CASCIIStatusResult ascii;
        status.SearchASCIIStatus(identifier, &ascii);
    }
    // 0 and 10 lie just outside the accepted types 1 to 9.
    for (long type = 0; type <= 10; ++type) {
        long result = 0;
        status.GetInkSetNumber(type, &result);
    }
    CD4cdReplay replay;
    if (replay.Allocate(data, std::uint32_t(size)) == kDriverNoErr) {
        unsigned char version = 0;
        replay.GetVersion(&version);
        CCFString serial;
        replay.GetSerialID(&serial);
    }
    return 0;
}
