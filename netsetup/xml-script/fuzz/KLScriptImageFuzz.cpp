// Hands arbitrary bytes to a script object as an image and runs it when it is accepted.
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptParams.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKLScript::SetInstructionLimit(10000);
    std::vector<unsigned char> image(data, data + size);
    CKLScriptCollection collection;
    CKLScript script;
    try {
        script.SetBinaryCode(image.data(), static_cast<unsigned int>(image.size()), true);
        CKLScriptParams params;
        for (int i = 0; i < script.GetParameterCount() && i < 16; ++i)
            params.Add()->Set(i);
        script.ExecScript(params, collection, nullptr, nullptr);
    } catch (EKLException* e) {
        e->Destroy();
    }
    return 0;
}
