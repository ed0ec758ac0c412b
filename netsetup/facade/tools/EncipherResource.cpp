// Writes a resource container ("KLEE") holding a readable resource file, for the build.
#include <netsetup/core/CKLEasyEncryptionFileStream.h>
#include <netsetup/core/EKLException.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string data((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::string temporary = std::string(argv[2]) + ".tmp";
    try {
        CKLEasyEncryptionFileStream stream;
        stream.SetFilePath(temporary.c_str());
        stream.SetKeyNo(0);
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        stream.Close();
    } catch (EKLException* e) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        e->Destroy();
        std::remove(temporary.c_str());
        return 1;
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
