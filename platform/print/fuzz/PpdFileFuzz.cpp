// Hostile PPD text through the PPD parser, the attribute reads a filter makes of it and the papers the
// print dialog lists.
#include <platform/print/PpdFile.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/ppd-fuzz-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    for (size_t done = 0; done < size;) {
        ssize_t put = write(fd, data + done, size - done);
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    close(fd);
    if (auto ppd = platform::print::PpdFile::open(path)) {
        (void)ppd->product();
        (void)ppd->modelName();
        for (const char* keyword : {"NVIJDriverBasePath", "APPrinterUtilityPath", "NVIJModelCode", "Product"}) {
            if (auto attr = ppd->findAttribute(keyword))
                (void)std::string(attr->value).size();
        }
        for (const auto& paper : ppd->papers()) {
            // Every listed paper has something to print on.
            const auto& m = paper->margins();
            if (!(m.left + m.right < paper->width() && m.top + m.bottom < paper->height()))
                __builtin_trap();
        }
    }
    unlink(path);
    return 0;
}
