// Hostile PPDs through the PPD wrapper: opening, the model name and the attributes the filter reads.
#include <driver/utility/CCFString.h>
#include <driver/utility/CPPDAttribute.h>
#include <driver/utility/CPPDFile.h>

#include <cstdint>
#include <unistd.h>

// Puts the input bytes in a temporary file, since OpenPPD takes a path, and runs the lookups only
// if it opens. Their results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A writable array, because mkstemp replaces the X's in place with the name opened below.
    char path[] = "/tmp/ppd-attribute-fuzz-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    // write may take less than asked: of 100 bytes, a first 60 leaves 40 for the next pass. On an
    // error the shorter file is still parsed.
    for (size_t done = 0; done < size;) {
        ssize_t put = write(fd, data + done, size - done);
        if (put <= 0)
            break;
        done += size_t(put);
    }
    close(fd);
    CPPDFile ppd;
    if (ppd.OpenPPD(path) == kDriverNoErr) {
        CCFString model;
        (void)ppd.GetDeviceID(&model);
        for (const char* keyword : {"NVIJDriverBasePath", "APPrinterUtilityPath", "NVIJModelCode"}) {
            CPPDAttribute attribute;
            if (ppd.FindAttribute(keyword, nullptr, &attribute)) {
                CCFString value;
                (void)attribute.GetValue(&value);
            }
        }
    }
    // Reached whether or not the PPD opened, so repeated runs don't fill /tmp.
    unlink(path);
    return 0;
}
