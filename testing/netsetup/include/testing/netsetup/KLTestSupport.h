// Helpers shared by the core-library tests.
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
