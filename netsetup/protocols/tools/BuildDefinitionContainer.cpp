// Writes the binary definition container from a file list of readable definition sources:
//   klpc-build-container <folder holding the list> <list name> <output file>
// The container is written to a temporary file beside the output and renamed over it.
#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/CKLDefineLoader.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: klpc-build-container FOLDER LIST OUTPUT\n");
        return 2;
    }
    std::string output = argv[3];
    std::string temporary = output + ".tmp";
    try {
        CKLLocalizeUtility localize;
        localize.SetRootPath(argv[1]);
        localize.SetDefaultFolder(".");
        CKLDefineLoader loader;
        loader.LoadFiles(localize, argv[2]);
        CKLFileStream stream;
        stream.SetFilePath(temporary.c_str());
        stream.Open(KL_OPEN_MODE_WRITE);
        loader.Save(stream);
        stream.Close();
    } catch (EKLException* e) {
        std::fprintf(stderr, "klpc-build-container: %s\n", static_cast<const char*>(e->ToTraceString()));
        e->Destroy();
        std::remove(temporary.c_str());
        return 1;
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::perror("klpc-build-container");
        return 1;
    }
    return 0;
}
