// Feeds arbitrary files to the resource-file reader and the container stream.
#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLEasyEncryptionFileStream.h>
#include <netsetup/core/EKLException.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Each input is written to a file and opened through both readers in turn. For each one readAs
// drains the stream, then seeks and reads near its middle and end, and absorbs the library's own
// exceptions, so a refused file is no finding.
void drain(IKLStream& stream)
{
    unsigned char buffer[97];
    int length = stream.GetDataLength();
    for (int guard = 0; guard < 100000 && stream.Read(buffer, sizeof buffer) > 0; ++guard) {
    }
    if (length > 0) {
        // This groups as (length / 2) | 1, so the position is odd: lengths 8 and 10 both give 5,
        // which starts the read inside a cipher pair.
        stream.Seek(length / 2 | 1);
        stream.Read(buffer, 3);
        stream.Seek(length);
        stream.Read(buffer, 1);
    }
}

template <typename Stream>
void readAs(const std::string& path)
{
    Stream stream;
    stream.SetFilePath(path.c_str());
    try {
        stream.Open(KL_OPEN_MODE_READ);
        drain(stream);
        stream.Close();
    } catch (EKLException* e) {
        // The exception is thrown as a pointer, so the catcher has to release it.
        e->Destroy();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process number keeps fuzzers running in parallel from overwriting each other's file.
    static const std::string path = "/tmp/klcore_fuzz_klee_" + std::to_string(getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    readAs<CKLEEFileStream>(path);
    readAs<CKLEasyEncryptionFileStream>(path);
    std::remove(path.c_str());
    return 0;
}
