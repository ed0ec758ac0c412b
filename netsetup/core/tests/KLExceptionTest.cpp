// The exception family: trace lines and the translation of foreign values.
#include <netsetup/core/EKLException.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Destroyer {
    void operator()(EKLException* e) const { EKLException::Destroy(e); }
};
using Held = std::unique_ptr<EKLException, Destroyer>;

std::string text(const CKLString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// Runs `body` under the translation of a guarded operation and returns what arrives.
Held guarded(const std::function<void()>& body)
{
    try {
        KL_TRY
        {
            body();
        }
        KL_TRANSLATE("KLTest", "Guard")
    } catch (EKLException* e) {
        return Held(e);
    }
    return nullptr;
}

enum class Colour { Red };

} // namespace

TEST(KLException, TraceLines)
{
    struct Case {
        EKLException* exception;
        const char* className;
        const char* trace;
    } cases[] = {
        {new EKLCommunicationException("KLStd", "f", 1, 5, nullptr), "EKLCommunicationException",
         "EKLCommunicationException: Exception Address=: System ErrorCode=5"},
        {new EKLCommunicationException("KLStd", "f", 1, 61, "10.0.0.1"), "EKLCommunicationException",
         "EKLCommunicationException: Exception Address=10.0.0.1: System ErrorCode=61"},
        {new EKLIOException("KLStd", "f", 1, "/x/y", 2), "EKLIOException", "EKLIOException: File Path=/x/y: System ErrorCode=2"},
        {new EKLIOException("KLStd", "f", 1, "/x/y", -1), "EKLIOException", "EKLIOException: File Path=/x/y: System ErrorCode=-1"},
        {new EKLErrorResultException("KLStd", "f", 1, "", 3), "EKLErrorResultException",
         "EKLErrorResultException: ProtocolName=: Result code=3"},
        {new EKLOpenException("KLStd", "f", 1, "Memory", 0), "EKLOpenException", "EKLOpenException: File path=Memory: System ErrorCode=0"},
        {new EKLLockException("KLStd", "f", 1), "EKLLockException", "EKLLockException"},
        {new EKLMemoryAllocException("KLStd", "f", 1), "EKLMemoryAllocException", "EKLMemoryAllocException"},
        {new EKLNotExistException("KLStd", "f", 1, "udp"), "EKLNotExistException", "EKLNotExistException: Name=udp"},
        {new EKLUnsupportedException("KLStd", "f", 1, "GetSendStream"), "EKLUnsupportedException",
         "EKLUnsupportedException: Method Name=GetSendStream"},
        {new EKLUnexpectedException("KLStd", "f", 1, int64_t(0)), "EKLUnexpectedException", "EKLUnexpectedException"},
        {new EKLUnexpectedException("KLStd", "f", 1, int64_t(-1)), "EKLUnexpectedException", "EKLUnexpectedException: Error code=-1"},
        {new EKLUnexpectedException("KLStd", "f", 1, uint64_t(4294967295u)), "EKLUnexpectedException",
         "EKLUnexpectedException: Error code=4294967295"},
        {new EKLUnexpectedException("KLStd", "f", 1, "why"), "EKLUnexpectedException", "EKLUnexpectedException : why"},
        {new EKLTimeoutException("KLStd", "f", 1, true), "EKLTimeoutException", "EKLTimeoutException"},
    };
    for (const Case& c : cases) {
        Held held(c.exception);
        SCOPED_TRACE(c.trace);
        EXPECT_EQ(text(held->GetClassName()), c.className);
        EXPECT_EQ(text(held->ToTraceString()), c.trace);
        EXPECT_EQ(text(held->GetLogId()), "KLStd");
        EXPECT_EQ(text(held->GetFileName()), "f");
        EXPECT_EQ(held->GetLine(), 1);
    }
    EKLException::Destroy(nullptr);
}

TEST(KLException, TranslationTable)
{
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* className;
        int64_t signedValue;
        uint64_t unsignedValue;
        const char* detail;
    } cases[] = {
        {"int -5", [] { throw -5; }, "EKLUnexpectedException", -5, 0, ""},
        {"unsigned 5", [] { throw 5u; }, "EKLUnexpectedException", 0, 5, ""},
        {"long long", [] { throw static_cast<long long>(-7); }, "EKLUnexpectedException", -7, 0, ""},
        {"unsigned long long", [] { throw static_cast<unsigned long long>(9); }, "EKLUnexpectedException", 0, 9, ""},
        {"short", [] { throw static_cast<short>(-3); }, "EKLUnexpectedException", -3, 0, ""},
        {"unsigned short", [] { throw static_cast<unsigned short>(3); }, "EKLUnexpectedException", 0, 3, ""},
        {"char", [] { throw static_cast<char>(-2); }, "EKLUnexpectedException", -2, 0, ""},
        {"unsigned char", [] { throw static_cast<unsigned char>(200); }, "EKLUnexpectedException", 0, 200, ""},
        {"text", [] { throw "broken"; }, "EKLUnexpectedException", 0, 0, "broken"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "EKLMemoryAllocException", 0, 0, ""},
        {"std exception", [] { throw std::runtime_error("std says"); }, "EKLUnexpectedException", 0, 0, "std says"},
        {"enumeration", [] { throw Colour::Red; }, "EKLUnexpectedException", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held held = guarded(c.body);
        ASSERT_TRUE(held);
        EXPECT_EQ(text(held->GetClassName()), c.className);
        EXPECT_EQ(text(held->GetLogId()), "KLTest");
        EXPECT_EQ(text(held->GetFileName()), "Guard");
        if (auto* unexpected = dynamic_cast<EKLUnexpectedException*>(held.get())) {
            EXPECT_EQ(unexpected->GetSignedErrorValue(), c.signedValue);
            EXPECT_EQ(unexpected->GetUnsignedErrorValue(), c.unsignedValue);
            EXPECT_EQ(text(unexpected->GetDetailText()), c.detail);
        }
    }
}

TEST(KLException, EngineExceptionPassesUnchanged)
{
    EKLIOException* thrown = nullptr;
    Held held = guarded([&] {
        thrown = new EKLIOException("KLOther", "Inner", 42, "/p", 5);
        throw thrown;
    });
    EXPECT_EQ(held.get(), thrown);
    EXPECT_EQ(text(held->GetLogId()), "KLOther");
    EXPECT_EQ(held->GetLine(), 42);
}
