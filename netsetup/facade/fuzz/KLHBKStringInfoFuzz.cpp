// Reads arbitrary bytes as a StringInfo string table and looks a few keys up.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CHBKStringTable.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstddef>
#include <cstdint>

// Loads the input into a string table and then queries it. The lookups stand outside the try, so
// they also run on a table whose document was rejected or only partly analysed, and one of them
// passes no output string.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHBKStringTable table;
    try {
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(data, static_cast<int>(size));
        stream.Close();
        CKLXmlDocument document;
        document.Load(stream);
        table.Analyzes(&document);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    CKLString shortcut;
    table.GetString("WISPEL_TEMP", &shortcut);
    table.GetString("", nullptr);
    table.GetLangCode();
    return 0;
}
