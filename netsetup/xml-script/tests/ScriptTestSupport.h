// Helpers shared by the XML and script tests.
#pragma once

#include <netsetup/core/EKLException.h>

#include <gtest/gtest.h>

#include <string>

// Expects `body` to raise `Type`, hands the exception to `check` and releases it.
template <typename Type, typename Body, typename Check>
void expectRaise(Body body, Check check)
{
    try {
        body();
        ADD_FAILURE() << "nothing raised";
    } catch (EKLException* e) {
        Type* typed = dynamic_cast<Type*>(e);
        EXPECT_NE(typed, nullptr) << static_cast<const char*>(e->ToTraceString());
        if (typed)
            check(*typed);
        e->Destroy();
    }
}

template <typename Type, typename Body>
void expectRaise(Body body)
{
    expectRaise<Type>(body, [](Type&) {});
}

inline std::string klText(const CKLString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

#include <netsetup/core/CKLMemoryStream.h>

// A readable stream holding `bytes`, named `name`.
inline void fillStream(CKLMemoryStream& stream, const std::string& bytes, const char* name = "")
{
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    stream.Close();
    stream.SetStreamName(name);
}
