// Reference rules of the wrapper base, memory blocks, and the data, number, array and dictionary wrappers.
#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFArray.h>
#include <driver/utility/CCFBoolean.h>
#include <driver/utility/UPlatformRef.h>
#include <driver/utility/CCFData.h>
#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFMutableArray.h>
#include <driver/utility/CCFMutableData.h>
#include <driver/utility/CCFMutableDictionary.h>
#include <driver/utility/CCFNumber.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CColorSyncProfile.h>
#include <driver/utility/CException.h>
#include <driver/utility/StMalloc.h>
#include <driver/utility/UBasisEndianSwap.h>
#include <driver/utility/UMath.h>

#include <testing/driver/TestSupport.h>

#include <gtest/gtest.h>

using platform::Value;
using test_support::Str;

namespace {

// A platform value with an extra count taken by hand, to watch the wrapper's counting.
struct Counted {
    Value value = Value::array();
    void const* ref() const { return UPlatformRef::Borrow(value); }
    std::size_t count() const { return value.object()->retainCount(); }
};

} // namespace

TEST(CCFObjectTest, AttachAndReleaseRules)
{
    Counted held;
    ASSERT_EQ(held.count(), 1u);
    {
        CCFObject wrapper;
        wrapper.Attach(held.ref(), 1);
        EXPECT_EQ(held.count(), 2u);
        wrapper.Attach(held.ref(), 1); // the same reference with retain: nothing changes
        EXPECT_EQ(held.count(), 2u);
        UPlatformRef::Retain(held.ref()); // the caller's own count, handed over without retain
        EXPECT_EQ(held.count(), 3u);
        wrapper.Attach(held.ref(), 0);
        EXPECT_EQ(held.count(), 2u) << "one count lower, the wrapper still holding it";
        EXPECT_TRUE(wrapper.IsValid());
        EXPECT_EQ(wrapper.GetRetainCount(), 2u);
        EXPECT_EQ(wrapper.GetTypeID(), 1 + unsigned(platform::ValueType::Array));
    }
    EXPECT_EQ(held.count(), 1u) << "destruction released the wrapper's count";

    CCFObject empty;
    empty.Release();
    EXPECT_EQ(empty.Detach(), nullptr);
    CCFObject other;
    other.Attach(held.ref(), 1);
    void const* detached = other.Detach();
    EXPECT_EQ(detached, held.ref());
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(held.count(), 2u) << "detach gives the count to the caller";
    UPlatformRef::Release(detached);
}

TEST(CCFObjectTest, FailedCreateLeavesEachWrapperEmpty)
{
    Value dictionary = Value::dictionary({{"a", 1}});
    Value array = Value::array({1});
    struct Case {
        const char* name;
        std::function<bool(void)> run; // creates once successfully, then fails; true when the wrapper is empty
    };
    const Case cases[] = {
        {"data", [] {
             CCFData d;
             d.CreateData("abc", 3);
             return d.CreateData(nullptr, 5) == kDriverParamErr && !d.IsValid();
         }},
        {"data from handle", [] {
             CCFData d;
             d.CreateData("abc", 3);
             return d.CreateData(MemoryHandle(nullptr)) == kDriverParamErr && !d.IsValid();
         }},
        {"number", [] {
             CCFNumber n;
             n.CreateNumber(std::int32_t(4));
             return n.CreateNumber(kNumberSInt32, nullptr) == kDriverParamErr && !n.IsValid();
         }},
        {"array", [&] {
             CCFArray a;
             a.CreateArray(UPlatformRef::Borrow(array));
             return a.CreateArray(UPlatformRef::Borrow(dictionary)) == kDriverParamErr && !a.IsValid();
         }},
        {"dictionary", [&] {
             CCFDictionary d;
             d.CreateDictionaryCopy(UPlatformRef::Borrow(dictionary));
             return d.CreateDictionaryCopy(UPlatformRef::Borrow(array)) == kDriverParamErr && !d.IsValid();
         }},
        {"string", [] {
             CCFString t;
             t.Create("old");
             t.SetStringEncoding(kTextEncodingUTF8);
             return t.Create("\xFF") == kDriverParamErr && !t.IsValid();
         }},
        {"URL", [] {
             CCFURL u;
             u.CreateFromFileSystem("/tmp", nullptr, 1, kPathStylePOSIX);
             return u.CreateFromFileSystem(static_cast<const char*>(nullptr), nullptr, 0, kPathStylePOSIX) == kDriverParamErr
                 && !u.IsValid();
         }},
        {"bitmap context", [] {
             CCGBitmapContext b;
             b.CreateARGB(4, 4, 1, 8, nullptr);
             return b.CreateARGB(4, 4, 3, 8, nullptr) == kDriverParamErr && !b.IsValid() && !b.GetData();
         }},
        {"colour space", [] {
             CCGColorSpace c;
             c.CreateDeviceRGB();
             return c.CreateWithName("none") == kDriverParamErr && !c.IsValid();
         }},
        {"colour profile", [] {
             CColorSyncProfile p;
             p.OpenProfile("sRGB");
             return p.OpenProfile("missing-profile") == kDriverParamErr && p.GetRetainCount() == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.run());
    }
    EXPECT_EQ(dictionary.object()->retainCount(), 1u) << "nothing kept a count";
}

TEST(CExceptionTest, CarriesTheCodeUnchanged)
{
    auto operation = []() -> DriverStatus {
        try {
            ThrowIfError(kDriverMemFullErr);
            return kDriverNoErr;
        } catch (const CException& e) {
            return e.GetErrorCode();
        }
    };
    EXPECT_EQ(operation(), kDriverMemFullErr);
}

TEST(CBufferTest, AllocateAndCopyEdges)
{
    CBuffer buffer;
    EXPECT_EQ(buffer.Allocate(std::uint32_t(0), 1), kDriverMemFullErr);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.Copy("x", 1, 0), kDriverNoErr) << "an empty buffer copies nothing";
    ASSERT_EQ(buffer.Allocate(std::uint32_t(4), 1), kDriverNoErr);
    EXPECT_EQ(buffer.Copy("ab", 2, 2), kDriverNoErr);
    EXPECT_EQ(buffer.Copy("abc", 3, 2), kDriverParamErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetBuffer()), 4), std::string("\0\0ab", 4));
    ASSERT_EQ(buffer.Allocate("xyz", 3), kDriverNoErr);
    EXPECT_EQ(buffer.GetSize(), 3u);
    EXPECT_THROW(StMalloc(std::uint32_t(0), 0), CException);
    StMalloc block(std::uint32_t(8), 1);
    EXPECT_EQ(static_cast<unsigned char*>(block)[7], 0);
}

TEST(SmallUtilitiesTest, RoundingAndSwaps)
{
    EXPECT_EQ(UMath::RoundOffDecimalPoint(2.5), 3.0);
    EXPECT_EQ(UMath::RoundOffDecimalPoint(-2.5), -3.0);
    EXPECT_EQ(UMath::RoundOffDecimalPoint(2.4), 2.0);
    std::uint16_t s = 0x1234;
    UBasisEndianSwap::Swap(&s);
    EXPECT_EQ(s, 0x3412);
    std::uint32_t l = 0x11223344;
    UBasisEndianSwap::Swap(&l);
    EXPECT_EQ(l, 0x44332211u);
}

TEST(CCFDataTest, MutableDataAppendAndDelete)
{
    CCFMutableData data;
    ASSERT_EQ(data.CreateMutableData(0), kDriverNoErr);
    EXPECT_EQ(data.Append("abcd", 4), kDriverNoErr);
    EXPECT_EQ(data.Append("zz", 0), kDriverNoErr);
    EXPECT_EQ(data.GetLength(), 4);
    EXPECT_EQ(data.Delete(MakeTextRange(1, 2)), kDriverNoErr);
    char bytes[2];
    data.GetBytes(bytes);
    EXPECT_EQ(std::string(bytes, 2), "ad");
    EXPECT_EQ(data.Append(nullptr, 2), kDriverParamErr);
    EXPECT_FALSE(data.IsValid()) << "a failed append empties the wrapper";
    CCFData frozen;
    frozen.CreateData("q", 1);
    EXPECT_FALSE(UPlatformRef::ValueOf(frozen.GetTypeRef()).isMutable());
}

TEST(CCFNumberTest, ExactAndInexactConversions)
{
    CCFNumber number;
    ASSERT_EQ(number.CreateNumber(2.5), kDriverNoErr);
    std::int32_t i = 0;
    EXPECT_EQ(number.GetValue(&i), kDriverParamErr);
    EXPECT_EQ(i, 2) << "the destination still gets the converted value";
    double d = 0;
    EXPECT_EQ(number.GetValue(&d), kDriverNoErr);
    EXPECT_EQ(d, 2.5);
    ASSERT_EQ(number.CreateNumber(std::int32_t(-7)), kDriverNoErr);
    EXPECT_EQ(number.GetValue(), -7);
    std::int64_t big = std::int64_t(1) << 40;
    ASSERT_EQ(number.CreateNumber(kNumberSInt64, &big), kDriverNoErr);
    EXPECT_EQ(number.GetValue(kNumberSInt32, &i), kDriverParamErr) << "out of range";
    CCFBoolean flag;
    flag.CreateBoolean(1);
    EXPECT_TRUE(flag.IsTrue());
    // The platform's one true and one false, not a value of their own.
    CCFBoolean other, no;
    other.CreateBoolean(7);
    no.CreateBoolean(0);
    EXPECT_EQ(flag.GetTypeRef(), other.GetTypeRef());
    EXPECT_EQ(flag.GetTypeRef(), UPlatformRef::Borrow(platform::Value(true)));
    EXPECT_NE(flag.GetTypeRef(), no.GetTypeRef());
    EXPECT_FALSE(no.IsTrue());
}

TEST(CCFArrayTest, MutableArrayEdges)
{
    CCFMutableArray array;
    ASSERT_EQ(array.CreateArray(nullptr), kDriverNoErr) << "null gives an empty mutable array";
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetLastIndex(), -1);
    Str a("a"), b("b"), c("c"), x("x");
    array.AppendValue(a);
    array.AppendValue(b);
    array.AppendValue(c);
    EXPECT_EQ(array.InsertValueAtIndex(10, x), kDriverNoErr);
    EXPECT_EQ(array.GetCount(), 4);
    EXPECT_EQ(UPlatformRef::ValueOf(array.GetAt(3)).asString(), "x") << "index 10 appended at 3";
    CCFObject element;
    EXPECT_EQ(array.GetAt(1, &element), kDriverNoErr);
    EXPECT_EQ(UPlatformRef::ValueOf(element.GetTypeRef()).asString(), "b");
    EXPECT_EQ(array.GetAt(9, &element), kDriverParamErr);
    array.RemoveValue(0);
    EXPECT_EQ(UPlatformRef::ValueOf(array.GetAt(0)).asString(), "b");

    void const* values[] = {a, b};
    CCFArray immutable;
    ASSERT_EQ(immutable.CreateArray(values, 2, nullptr), kDriverNoErr);
    EXPECT_EQ(immutable.GetCount(), 2);
    EXPECT_FALSE(UPlatformRef::ValueOf(immutable.GetTypeRef()).isMutable());
}

TEST(CCFDictionaryTest, TypedGetters)
{
    Value dictionary = Value::dictionary({{"half", 2.5}, {"three", 3}, {"text", "x"},
        {"rect", Value::array({1, 2.5, 3, 4})}, {"short", Value::array({1, 2, 3})}, {"mixed", Value::array({1, "a", 3, 4})}});
    CCFDictionary d(UPlatformRef::Borrow(dictionary), 1);
    std::int32_t i = 0;
    EXPECT_EQ(d.GetValue("half", &i), kDriverParamErr);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(d.GetValue("three", &i), kDriverNoErr);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(d.GetValue("text", &i), kDriverParamErr);
    EXPECT_EQ(d.GetValue("missing", &i), kDriverParamErr);
    PMRect rect{9, 9, 9, 9};
    EXPECT_EQ(d.GetValue("short", &rect), kDriverParamErr);
    EXPECT_EQ(rect.top, 9) << "unchanged";
    EXPECT_EQ(d.GetValue("mixed", &rect), kDriverParamErr);
    EXPECT_EQ(d.GetValue("rect", &rect), kDriverNoErr);
    EXPECT_EQ(rect.top, 1);
    EXPECT_EQ(rect.left, 2.5);
    EXPECT_EQ(rect.bottom, 3);
    EXPECT_EQ(rect.right, 4);
    EXPECT_TRUE(d.IsKeyExist("text"));
    EXPECT_EQ(d.GetCountOfKey("nothing"), 0);

    CCFMutableDictionary m;
    ASSERT_EQ(m.CreateMutableDictionary(0, nullptr, nullptr), kDriverNoErr);
    Str one("one"), two("two");
    m.SetValue("k", one);
    m.AddValue("k", two);
    void const* got = nullptr;
    m.GetValue("k", &got);
    EXPECT_EQ(UPlatformRef::ValueOf(got).asString(), "one") << "AddValue keeps the old value";
    m.SetValue("k", two);
    m.GetValue("k", &got);
    EXPECT_EQ(UPlatformRef::ValueOf(got).asString(), "two") << "SetValue replaces it";
    m.SetValue("n", std::int32_t(5));
    EXPECT_EQ(m.GetValue("n", &i), kDriverNoErr);
    EXPECT_EQ(i, 5);
}
