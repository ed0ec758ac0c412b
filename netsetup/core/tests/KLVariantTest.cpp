// The tagged variant value and the script operators on it.
#include <netsetup/core/CKLDateTime.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/core/CKLVariantOperators.h>

#include <testing/netsetup/KLTestSupport.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The type of the argument picks the Set overload and with it the kind of the variant: make(5) is
// an int, make(5u) an unsigned int, make<char>(100) a char.
template <typename T>
CKLVariant make(T value)
{
    CKLVariant v;
    v.Set(value);
    return v;
}

CKLVariant text(const char* t)
{
    CKLVariant v;
    v.Set(t, KL_CHARSET_UTF8);
    return v;
}

CKLVariant bytes(std::initializer_list<unsigned char> list)
{
    CKLByteArray array;
    // An empty list skips the allocation, yet the result is still of the binary kind, with no
    // bytes, and not an empty variant.
    if (list.size()) {
        array.AllocBuffer(static_cast<int>(list.size()));
        array.Write(list.begin(), static_cast<int>(list.size()));
    }
    CKLVariant v;
    v.Set(array);
    return v;
}

std::string show(const CKLVariant& v) { return klText(v.ToString(nullptr)); }

} // namespace

TEST(KLVariant, NewVariantAndModifiedFlag)
{
    CKLVariant v;
    EXPECT_EQ(v.GetValueType(), KL_VT_EMPTY);
    EXPECT_FALSE(v.IsModify());
    EXPECT_EQ(v.GetLength(), 0);
    // An empty variant counts as numeric, although reading it as a number gives the fallback.
    EXPECT_TRUE(v.IsNumeric());
    EXPECT_EQ(v.ToInt(7), 7);
    EXPECT_EQ(klText(v.ToString("d")), "d");
    EXPECT_EQ(klText(v.ToTraceString()), "[<Empty>]");

    v.Set(5);
    EXPECT_EQ(v.GetValueType(), KL_VT_INT);
    EXPECT_TRUE(v.IsModify());
    // The first Set raised the flag, so it has to be lowered before a repeat of the same value can
    // be judged.
    v.ResetModify();
    v.Set(5);
    EXPECT_FALSE(v.IsModify());
    v.Set(6);
    EXPECT_TRUE(v.IsModify());

    CKLVariant d;
    d.Set(0.0);
    d.ResetModify();
    d.Set(0.0);
    EXPECT_FALSE(d.IsModify());
    d.Set(std::nan(""));
    d.ResetModify();
    // NaN is not equal to itself, so setting it again counts as a change.
    d.Set(std::nan(""));
    EXPECT_TRUE(d.IsModify());

    CKLVariant s = text("x");
    s.ResetModify();
    // Naming another character set for the same text is no change, and the stored string stays
    // UTF-8.
    s.Set("x", KL_CHARSET_UTF16LE);
    EXPECT_FALSE(s.IsModify());
    EXPECT_EQ(s.GetString().GetCharset(), KL_CHARSET_UTF8);
    // A text is changed by any other length or byte, never by the same bytes.
    for (const char* other : {"xy", "", "y"}) {
        SCOPED_TRACE(other);
        // "xy" and "" differ from "x" in length alone, so comparing just the common bytes would
        // miss them.
        CKLVariant t = text("x");
        t.ResetModify();
        t.Set(CKLString(other));
        EXPECT_TRUE(t.IsModify());
        t.ResetModify();
        t.Set(CKLString(other));
        EXPECT_FALSE(t.IsModify());
    }
}

TEST(KLVariant, GettersCopyAssignAndPointers)
{
    CKLVariant v;
    v.Convert(KL_VT_INT32, make(3));
    // The INT32 kind is stored as INT, which matters to code that tests the kind after a
    // conversion.
    EXPECT_EQ(v.GetValueType(), KL_VT_INT);
    // The Get methods demand the exact kind and do not even widen an int; the To methods convert.
    expectRaise<EKLInvalidCallException>([&] { v.GetInt64(); });
    CKLVariant unchanged = make(1);
    // A kind that Convert does not handle leaves the old value in place instead of emptying it.
    unchanged.Convert(static_cast<_KL_VALUE_TYPE>(21), make(5));
    EXPECT_EQ(unchanged.GetInt(), 1);

    CKLVariant source = make(4);
    source.ResetModify();
    CKLVariant target = make(4);
    target.ResetModify();
    target.Copy(source, false);
    EXPECT_FALSE(target.IsModify());
    source.SetModify(true);
    // Both hold 4, so the raised flag can come just from the source, whose flag the second
    // argument carries over.
    target.Copy(source, true);
    EXPECT_TRUE(target.IsModify());

    CKLVariant pointed = make(1);
    CKLVariant reference;
    // The variant keeps the address, so `pointed` must outlive it.
    reference.Set(&pointed);
    // Assign writes through the pointer to the target, while Copy further down replaces the
    // pointer itself.
    reference.Assign(make(9));
    EXPECT_EQ(pointed.GetInt(), 9);
    EXPECT_EQ(reference.GetVariantPtr(), &pointed);
    EXPECT_EQ(reference.ToInt(0), 9);
    reference.Copy(make(2), false);
    EXPECT_EQ(reference.GetValueType(), KL_VT_INT);

    CKLVariant emptied = make(1);
    emptied.ResetModify();
    // A null pointer empties the variant, which is a change here but not for `stays`, which was
    // empty before.
    emptied.Set(static_cast<CKLVariant*>(nullptr));
    EXPECT_EQ(emptied.GetValueType(), KL_VT_EMPTY);
    EXPECT_TRUE(emptied.IsModify());
    CKLVariant stays;
    stays.Set(static_cast<CKLVariant*>(nullptr));
    EXPECT_FALSE(stays.IsModify());

    // Self-assignment keeps an owned value.
    CKLVariant self = text("keep");
    CKLVariant& alias = self;
    // Source and target share one text, so freeing the old value before copying would lose it.
    self = alias;
    EXPECT_EQ(show(self), "keep");
}

TEST(KLVariant, Readers)
{
    CKLVariant minusOne = make(static_cast<short>(-1));
    // The narrow read keeps the 16 bits, 65535. The wide one extends the sign first and so gives
    // 2^64 - 1, not 65535.
    EXPECT_EQ(minusOne.ToUShort(0), 65535);
    EXPECT_EQ(minusOne.ToUInt64(0), std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(show(minusOne), "-1");
    CKLByteArray two = minusOne.ToByteArray(nullptr, 0);
    ASSERT_EQ(two.GetDataLength(), 2);
    EXPECT_EQ(two.GetBuffer()[0], 255);
    // Fractions are cut toward zero on both sides.
    EXPECT_EQ(make(2.9).ToInt(0), 2);
    EXPECT_EQ(make(-2.9).ToInt(0), -2);
    EXPECT_EQ(make(-1.0).ToUInt32(0), 4294967295u);
    // Too large a double stops at the int maximum, while an integer that is too wide keeps its low
    // byte: 300 - 256 is 44.
    EXPECT_EQ(make(1e300).ToInt(0), std::numeric_limits<int>::max());
    EXPECT_EQ(make(300u).ToChar(0), 44);

    // Binary data is read as a number just when its size fits exactly, so five or two bytes give
    // the fallback for a 32-bit read. The lowest byte comes first.
    EXPECT_EQ(bytes({1, 2, 3, 4, 5}).ToInt32(-1), -1);
    EXPECT_EQ(bytes({1, 0, 0, 0}).ToInt32(-1), 1);
    EXPECT_EQ(bytes({1, 0}).ToInt32(-1), -1);
    EXPECT_EQ(bytes({}).ToInt64(-3), -3);
    EXPECT_EQ(bytes({42}).ToByte(0), 42);
    EXPECT_EQ(bytes({42}).ToChar(0), 42);
    EXPECT_EQ(klText(bytes({192, 168, 0, 1}).ToIPv4Address("9.9.9.9").GetAddress()), "192.168.0.1");
    EXPECT_EQ(klText(bytes({192, 168, 0}).ToIPv4Address("9.9.9.9").GetAddress()), "9.9.9.9");
    // The text of binary data ends at its first zero byte.
    EXPECT_EQ(show(bytes({0x41, 0, 0x42})), "A");

    // The whole text has to be numeric; the leading 12 is not used.
    EXPECT_EQ(text("12abc").ToInt(9), 9);
    EXPECT_FALSE(text("12abc").IsNumeric());
    EXPECT_EQ(text("12").ToInt(9), 12);
    EXPECT_TRUE(text("12").IsNumeric());
}

// The documents come from the script library, which these tests do not link: without its factory a
// variant cannot enter the XML kind, and is left empty, as when a value cannot be allocated.
TEST(KLVariant, WithoutADocumentLibraryTheXmlKindIsRefused)
{
    // Starts with a value, so the empty kind below shows that the old one was dropped before the
    // refusal.
    CKLVariant v = text("<a/>");
    expectRaise<EKLInvalidCallException>([&] { v.AllocValue(KL_VT_XMLDOCUMENT); });
    EXPECT_EQ(v.GetValueType(), KL_VT_EMPTY);
    CKLVariant converted = make(1);
    expectRaise<EKLInvalidCallException>([&] { converted.Convert(KL_VT_XMLDOCUMENT, text("<a/>")); });
    EXPECT_EQ(converted.GetValueType(), KL_VT_EMPTY);
}

TEST(KLVariant, ADateThroughAPointerIsReadFromTheTargetsText)
{
    CKLDateTime date;
    date.SetDate(2026, 12, 27);
    date.SetTime(10, 30, 15, 0);
    CKLString textForm = date.ToString();
    // The bytes of the date's text: read directly they are taken as the binary form, read through a
    // pointer they are the text the pointer's `ToString` gives.
    CKLVariant held;
    // The casts select the overload for raw bytes, which makes the variant binary instead of text.
    held.Set(reinterpret_cast<unsigned char*>(const_cast<char*>(static_cast<const char*>(textForm))),
        textForm.GetLength());
    CKLVariant pointer;
    pointer.Set(&held);
    CKLDateTime read = pointer.ToDateTime();
    EXPECT_TRUE(read.Equals(date)) << klText(read.ToString());

    CKLVariant pointedDate;
    pointedDate.Set(date);
    CKLVariant toDate;
    toDate.Set(&pointedDate);
    EXPECT_TRUE(toDate.ToDateTime().Equals(date));
}

TEST(KLVariant, EqualsAndTrace)
{
    // The right side is converted to the kind of the left. "05" read as an int equals 5, but 5
    // read as text is "5", which differs from "05". The comparison is therefore not symmetric.
    EXPECT_TRUE(make(5).Equals(text("05")));
    EXPECT_FALSE(text("05").Equals(make(5)));
    // An empty right side reads as 0, but an empty left side does not equal a 0.
    EXPECT_TRUE(make(0).Equals(CKLVariant()));
    EXPECT_FALSE(CKLVariant().Equals(make(0)));
    CKLVariant ab = text("ab");
    // Without this the trace would carry the "(is modify)" mark, as the next case shows.
    ab.ResetModify();
    EXPECT_EQ(klText(ab.ToTraceString()), "[ab][binary:6162]");
    EXPECT_EQ(klText(make(5).ToTraceString()), "[5](is modify)");
    CKLVariant wide;
    CKLString a("A");
    wide.Set(a.Convert(KL_CHARSET_UTF16LE, false));
    wide.ResetModify();
    // A character set other than UTF-8 is named after the text, and the bytes show the unconverted
    // form, 41 00.
    EXPECT_EQ(klText(wide.ToTraceString()), "[A[UTF-16LE]][binary:4100]");
    CKLVariant none = bytes({});
    none.ResetModify();
    EXPECT_EQ(klText(none.ToTraceString()), "[binary:]");
}

TEST(KLVariantOperators, ArithmeticFollowsTheLeftOperand)
{
    // The left operand sets the kind of the result. 200 + 100 as a byte is 300 - 256 = 44, but
    // with the int on the left it is 300. Text on the left joins for plus ("34") and calculates
    // for times (12).
    struct Case {
        const char* label;
        std::function<CKLVariant()> compute;
        _KL_VALUE_TYPE type;
        // Results wrap to the width of their kind: 100 + 100 as char is 200 - 256 = -56. Shift
        // counts use their low five bits, so 33 acts as 1 and -1 as 31. The minimum divided by -1
        // stays the minimum, a case that plain C++ division leaves undefined.
        const char* value;
    } cases[] = {
        {"byte+int", [] { return make<unsigned char>(200) + make(100); }, KL_VT_BYTE, "44"},
        {"int+byte", [] { return make(100) + make<unsigned char>(200); }, KL_VT_INT, "300"},
        {"int+uint", [] { return make(5) + make(4294967295u); }, KL_VT_INT, "4"},
        {"uint-int", [] { return make(1u) - make(2); }, KL_VT_UINT, "4294967295"},
        {"int32*int32", [] { CKLVariant a, b; a.Convert(KL_VT_INT32, make(2)); b.Convert(KL_VT_INT32, make(3)); return a * b; }, KL_VT_INT, "6"},
        {"text*int", [] { return text("3") * make(4); }, KL_VT_INT, "12"},
        {"text+int", [] { return text("3") + make(4); }, KL_VT_STRING, "34"},
        {"int+text", [] { return make(3) + text("4"); }, KL_VT_INT, "7"},
        {"int+bool", [] { return make(1) + make(true); }, KL_VT_INT, "2"},
        {"empty+int", [] { return CKLVariant() + make(5); }, KL_VT_EMPTY, ""},
        {"int+empty", [] { return make(5) + CKLVariant(); }, KL_VT_INT, "5"},
        {"char overflow", [] { return make<char>(100) + make<char>(100); }, KL_VT_CHAR, "-56"},
        {"char min/-1", [] { return make<char>(-128) / make<char>(-1); }, KL_VT_CHAR, "-128"},
        {"int div", [] { return make(-7) / make(2); }, KL_VT_INT, "-3"},
        {"int mod", [] { return make(-7) % make(2); }, KL_VT_INT, "-1"},
        {"int min/-1", [] { return make(std::numeric_limits<int>::min()) / make(-1); }, KL_VT_INT, "-2147483648"},
        {"int mod double", [] { return make(5) % make(2.5); }, KL_VT_INT, "1"},
        {"shift 33", [] { return make(1) << make(33); }, KL_VT_INT, "2"},
        {"shift -1", [] { return make(1) << make(-1); }, KL_VT_INT, "-2147483648"},
        {"char shift", [] { return make<char>(1) << make(8); }, KL_VT_CHAR, "0"},
        {"int sar", [] { return make(-8) >> make(1); }, KL_VT_INT, "-4"},
        {"uint shr", [] { return make(2147483648u) >> make(31); }, KL_VT_UINT, "1"},
        {"char sar", [] { return make<char>(-128) >> make(1); }, KL_VT_CHAR, "-64"},
        {"byte shr", [] { return make<unsigned char>(255) >> make(1); }, KL_VT_BYTE, "127"},
        {"~byte", [] { return ~make<unsigned char>(0); }, KL_VT_INT, "-1"},
        {"~uint", [] { return ~make(0u); }, KL_VT_UINT, "4294967295"},
        {"~double", [] { return ~make(1.0); }, KL_VT_EMPTY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CKLVariant result = c.compute();
        EXPECT_EQ(result.GetValueType(), c.type);
        // Char and byte results are shown as numbers, not as characters.
        EXPECT_EQ(show(result), c.value);
    }
    // A double divided by zero gives infinity, whereas an integer division by zero is refused.
    EXPECT_TRUE(std::isinf((make(1.0) / make(0.0)).GetDouble()));
}

TEST(KLVariantOperators, Refusals)
{
    // What counts is again the left side: a bool may stand on the right of an int, and a double on
    // the right of a modulo, but neither is accepted on the left here.
    std::function<void()> refused[] = {
        [] { make(3) + text("x"); },
        [] { make(true) + make(1); },
        [] { make(5.5) % make(2); },
        [] { make(1) / make(0); },
        [] { make(1) % make(0); },
        [] { bytes({1}) + make(1); },
        [] { (void)(make(true) < make(1)); },
    };
    for (auto& body : refused)
        expectRaise<EKLInvalidParamException>(body);
}

TEST(KLVariantOperators, ComparisonsAndLogic)
{
    // -1 converted to unsigned is 4294967295, so 5u is less; turned round, 5 is read as an int and
    // -1 is less. Both hold at once, so values of mixed signedness have no consistent sort order.
    EXPECT_TRUE(make(5u) < make(-1));
    EXPECT_TRUE(make(-1) < make(5u));
    double nan = std::nan("");
    EXPECT_FALSE(make(nan) < make(1.0));
    // Both comparisons are false for NaN, so >= cannot be written as the negation of <.
    EXPECT_FALSE(make(nan) >= make(1.0));
    EXPECT_FALSE(CKLVariant() < make(1));
    EXPECT_TRUE(make(5) == text("05"));
    EXPECT_FALSE(text("05") == make(5));
    EXPECT_TRUE(text("abc") < text("abd"));
    EXPECT_FALSE(CKLVariant() && make(1));
    EXPECT_TRUE(make(2) || CKLVariant());
    CKLVariant target = make(3);
    CKLVariant reference;
    reference.Set(&target);
    // The operators look through the pointer to the target's 3.
    EXPECT_TRUE(reference > make(2));
    EXPECT_EQ(show(reference + make(1)), "4");
}
