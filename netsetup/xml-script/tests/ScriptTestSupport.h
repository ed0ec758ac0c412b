// Helpers shared by the XML and script tests: those of the core-library tests, streams, and
// scripts compiled and run.
#pragma once

#include <testing/netsetup/KLTestSupport.h>

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptCollection.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/EKLScriptException.h>

#include <string>
#include <vector>

// A readable stream holding `bytes`, named `name`.
inline void fillStream(CKLMemoryStream& stream, const std::string& bytes, const char* name = "")
{
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    stream.Close();
    stream.SetStreamName(name);
}

inline void compile(CKLScriptCollection& collection, const std::string& source, const char* name = "test.scr")
{
    CKLMemoryStream stream;
    fillStream(stream, source);
    CKLScriptCompiler compiler;
    compiler.Compile(name, stream, collection);
}

// A value as the tests compare it: its kind and its trace, "6[5](is modify)".
inline std::string kindAndTrace(const CKLVariant& value)
{
    return std::to_string(value.GetValueType()) + klText(value.ToTraceString());
}

// The answer of `function` run with `args` (kind and trace), or "error " and the script error's
// code, on a quick run (instruction bound 0) or on a bounded one, which takes every instruction on
// its own.
inline std::string answerOf(CKLScriptCollection& collection, const char* function, const std::vector<CKLVariant>& args,
                            unsigned long bound, IKLScriptExtendIF* host = nullptr)
{
    CKLScript::SetInstructionLimit(bound);
    std::string answer;
    try {
        CKLScriptParams params;
        for (const CKLVariant& a : args)
            *params.Add() = a;
        collection.GetAt(function)->ExecScript(params, collection, host, nullptr);
        answer = kindAndTrace(*params.GetReturn());
    } catch (EKLScriptException* e) {
        answer = "error " + std::to_string(e->GetScriptErrorCode());
        e->Destroy();
    }
    CKLScript::SetInstructionLimit(0);
    return answer;
}
