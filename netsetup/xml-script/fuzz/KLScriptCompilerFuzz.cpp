// Compiles arbitrary bytes as script source and runs what compiles, with a bound on instructions.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>

#include <cstddef>
#include <cstdint>

// Feeds the input through a memory stream to the compiler, then runs each script found in the
// collection. A compile error does not end the test, because functions compiled before it stay
// stored and are still run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a bound, an input that compiles to an endless loop would never return.
    CKLScript::SetInstructionLimit(10000);
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(data, static_cast<int>(size));
    stream.Close();
    CKLScriptCollection collection;
    try {
        CKLScriptCompiler compiler;
        compiler.Compile("fuzz.scr", stream, collection);
    } catch (EKLException* e) {
        e->Destroy();
    }
    for (CKLScriptIterator it = collection.Iterator(); !it.IsDone(); it.Next()) {
        CKLScript* script = it.Current();
        CKLScriptParams params;
        // A script with three parameters gets 0, 1 and 2.
        for (int i = 0; i < script->GetParameterCount(); ++i)
            params.Add()->Set(i);
        // Caught per script, so one failing run does not keep the later ones from running.
        try {
            script->ExecScript(params, collection, nullptr, nullptr);
        } catch (EKLException* e) {
            e->Destroy();
        }
    }
    return 0;
}
