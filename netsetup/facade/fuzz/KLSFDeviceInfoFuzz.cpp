// Reads arbitrary bytes as a device-information file (through a file in a folder of its own) and
// asks for the attributes the facade reads.
#include <netsetup/facade/CKLSFDeviceInfo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// A folder of the run's own, removed when the run ends.
struct ScratchFolder {
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "klsf-fuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        folder = ::mkdtemp(buffer.data());
        file = folder + "/klsconf.xml";
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder); }
    std::string folder;
    std::string file;
};
const std::string& scratchFile()
{
    static const ScratchFolder scratch;
    return scratch.file;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CKLSFDeviceInfo reader;
    std::string value;
    for (const char* name : {"mn", "ht", "mac", "mac2", "pid", "kls_sf", "x:mn"})
        reader.GetDeviceProperty(scratchFile().c_str(), name, value);
    return 0;
}
